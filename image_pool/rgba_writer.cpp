#include "rgba_writer.h"

#include <algorithm>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

namespace vistaloom {

namespace {

constexpr std::uint8_t kOpaque = 255;

// The scalar forms, for frames without a vector unit and for the pixels at the right and bottom
// edges that do not fill a whole block of the vector forms below.

void convertRowReversed(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst,
                        int width) {
  const int last = width - 1;
  for (int x = 0; x < width; ++x) {
    dst[4 * x + 0] = src[3 * (last - x) + 2];
    dst[4 * x + 1] = src[3 * (last - x) + 1];
    dst[4 * x + 2] = src[3 * (last - x) + 0];
    dst[4 * x + 3] = kOpaque;
  }
}

// Clockwise by 90: destination (x, y) is source (y, rows - 1 - x). By 270: source (cols - 1 - y,
// x). Writes the destination pixels of the source rows [row_begin, row_end) and columns
// [col_begin, col_end).
void quarterTurnScalar(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                       std::size_t row_stride, int row_begin, int row_end, int col_begin,
                       int col_end) {
  for (int r = row_begin; r < row_end; ++r) {
    const std::uint8_t* src = bgr.ptr(r);
    const std::size_t x = static_cast<std::size_t>(clockwise ? bgr.rows - 1 - r : r);
    for (int c = col_begin; c < col_end; ++c) {
      const std::size_t y = static_cast<std::size_t>(clockwise ? c : bgr.cols - 1 - c);
      std::uint8_t* out = dst + y * row_stride + 4 * x;
      out[0] = src[3 * c + 2];
      out[1] = src[3 * c + 1];
      out[2] = src[3 * c + 0];
      out[3] = kOpaque;
    }
  }
}

#if CV_SIMD128
// The vector forms work on 16 pixels of a row at once: OpenCV's universal intrinsics load them
// split into their B, G and R bytes and store them interleaved as R, G, B, A, which is SSE2 on
// x86 and NEON on ARM.
constexpr int kLanes = 16;

// A quarter turn takes blocks of 4 source rows by 16 columns, turns each into RGBA words, and
// transposes them 4 by 4 in registers, so that every store writes 4 whole destination pixels.
// Blocks go down a band of source rows before moving right, which keeps the band's rows in the
// cache while the 16 destination rows of one column block fill.
constexpr int kBlockRows = 4;
constexpr int kBandRows = 64;

void rgbaWords(const std::uint8_t* src, std::uint32_t* words) {
  cv::v_uint8x16 b, g, r;
  cv::v_load_deinterleave(src, b, g, r);
  cv::v_store_interleave(reinterpret_cast<std::uint8_t*>(words), r, g, b, cv::v_setall_u8(kOpaque));
}

void quarterTurnBlocks(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                       std::size_t row_stride, int rows, int cols) {
  alignas(16) std::uint32_t words[kBlockRows][kLanes];
  for (int band = 0; band < rows; band += kBandRows) {
    const int band_end = std::min(band + kBandRows, rows);
    for (int c0 = 0; c0 < cols; c0 += kLanes) {
      for (int r = band; r < band_end; r += kBlockRows) {
        for (int k = 0; k < kBlockRows; ++k) rgbaWords(bgr.ptr(r + k) + 3 * c0, words[k]);
        // Clockwise the four rows land right to left in the destination, the other way left to
        // right.
        const std::size_t x = static_cast<std::size_t>(clockwise ? bgr.rows - kBlockRows - r : r);
        for (int j = 0; j < kLanes; j += 4) {
          cv::v_uint32x4 column[4];
          cv::v_transpose4x4(cv::v_load(words[0] + j), cv::v_load(words[1] + j),
                             cv::v_load(words[2] + j), cv::v_load(words[3] + j), column[0],
                             column[1], column[2], column[3]);
          for (int k = 0; k < 4; ++k) {
            const int c = c0 + j + k;
            const std::size_t y = static_cast<std::size_t>(clockwise ? c : bgr.cols - 1 - c);
            auto* out = reinterpret_cast<unsigned*>(dst + y * row_stride + 4 * x);
            cv::v_store(out, clockwise ? cv::v_reverse(column[k]) : column[k]);
          }
        }
      }
    }
  }
}

// Reverses the 16 pixels of a block as whole RGBA words, which every vector unit shuffles cheaply
// (a byte shuffle is no part of x86's SSE2 baseline).
void halfTurnRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  alignas(16) std::uint32_t words[kLanes];
  const int blocks = width / kLanes * kLanes;
  for (int x = 0; x < blocks; x += kLanes) {
    rgbaWords(src + 3 * (width - kLanes - x), words);
    auto* out = reinterpret_cast<unsigned*>(dst + 4 * x);
    for (int j = 0; j < kLanes; j += 4) {
      cv::v_store(out + j, cv::v_reverse(cv::v_load(words + kLanes - 4 - j)));
    }
  }
  convertRowReversed(src, dst + 4 * blocks, width - blocks);
}
#else
constexpr int kLanes = 1;
constexpr int kBlockRows = 1;

void quarterTurnBlocks(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                       std::size_t row_stride, int rows, int cols) {
  quarterTurnScalar(bgr, clockwise, dst, row_stride, 0, rows, 0, cols);
}

void halfTurnRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  convertRowReversed(src, dst, width);
}
#endif

void writeQuarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                      std::size_t row_stride) {
  const int rows = bgr.rows / kBlockRows * kBlockRows;
  const int cols = bgr.cols / kLanes * kLanes;
  quarterTurnBlocks(bgr, clockwise, dst, row_stride, rows, cols);
  quarterTurnScalar(bgr, clockwise, dst, row_stride, 0, rows, cols, bgr.cols);
  quarterTurnScalar(bgr, clockwise, dst, row_stride, rows, bgr.rows, 0, bgr.cols);
}

}  // namespace

cv::Size rotatedSize(cv::Size size, Rotation rotation) {
  const bool swapped = rotation == Rotation::quarter || rotation == Rotation::threeQuarters;
  return swapped ? cv::Size(size.height, size.width) : size;
}

std::size_t stridedBytes(std::size_t rows, std::size_t row_bytes, std::size_t row_stride) {
  return rows == 0 ? 0 : (rows - 1) * row_stride + row_bytes;
}

void writeRgba(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst, std::size_t row_stride) {
  CV_Assert(bgr.dims == 2 && bgr.type() == CV_8UC3);
  switch (rotation) {
    case Rotation::none: {
      // Without a turn this is OpenCV's own conversion, whose hand-written vector code is chosen
      // for the CPU it runs on; the header over the caller's rows is already of the right size and
      // type, so cvtColor writes into them and allocates nothing.
      cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, dst, row_stride);
      cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
      break;
    }
    case Rotation::half:
      for (int y = 0; y < bgr.rows; ++y) {
        halfTurnRow(bgr.ptr(bgr.rows - 1 - y), dst + y * row_stride, bgr.cols);
      }
      break;
    case Rotation::quarter:
      writeQuarterTurn(bgr, true, dst, row_stride);
      break;
    case Rotation::threeQuarters:
      writeQuarterTurn(bgr, false, dst, row_stride);
      break;
  }
}

}  // namespace vistaloom
