#include "pixel_turns.h"

#include <cstring>

#include <opencv2/core/hal/intrin.hpp>

#include "image_pool_planes.h"

namespace vistaloom {

namespace {

// Pixels are moved with memcpy: a caller's rows need not be 4-byte aligned.
inline void copyPixel(std::uint8_t* to, const std::uint8_t* from) {
  std::memcpy(to, from, kRgbaPixelBytes);
}

struct Picture {
  const cv::Mat& src;
  std::uint8_t* dst;
  std::ptrdiff_t stride;

  const std::uint8_t* at(int y, int x) const { return src.ptr(y) + kRgbaPixelBytes * x; }
  std::uint8_t* to(int y, int x) const { return dst + y * stride + kRgbaPixelBytes * x; }
};

#if CV_SIMD128
using Block = cv::v_uint32x4;
constexpr int kBlock = 4;

inline Block load(const std::uint8_t* p) {
  return cv::v_reinterpret_as_u32(cv::v_load(reinterpret_cast<const std::uint8_t*>(p)));
}
inline void store(std::uint8_t* p, const Block& b) { cv::v_store(p, cv::v_reinterpret_as_u8(b)); }
#else
constexpr int kBlock = 0;
#endif

// Clockwise, turned (x, y) is source (y, rows - 1 - x); otherwise source (cols - 1 - y, x). The
// source's columns are read as 4x4 blocks, transposed in registers, and written as rows.
void quarterTurn(const Picture& p, bool clockwise) {
  const int rows = p.src.rows;
  const int cols = p.src.cols;
  const auto turned = [&](int y, int x) {
    // The turned position of source pixel (x, y).
    return clockwise ? p.to(x, rows - 1 - y) : p.to(cols - 1 - x, y);
  };
  int block_rows = 0;
  int block_cols = 0;
#if CV_SIMD128
  block_rows = rows / kBlock * kBlock;
  block_cols = cols / kBlock * kBlock;
  const std::ptrdiff_t src_step = static_cast<std::ptrdiff_t>(p.src.step[0]);
  // Down the source, a block's turned rows move right (clockwise) or left by four pixels.
  const std::ptrdiff_t dst_advance =
      clockwise ? -kBlock * kRgbaPixelBytes : kBlock * kRgbaPixelBytes;
  for (int c = 0; c < block_cols; c += kBlock) {
    // Source rows r..r+3 of columns c..c+3; their turned rows start where the block's first
    // source row lands.
    const std::uint8_t* src = p.at(0, c);
    std::uint8_t* dst[kBlock];
    for (int k = 0; k < kBlock; ++k) dst[k] = clockwise ? turned(3, c + k) : turned(0, c + k);
    for (int r = 0; r < block_rows; r += kBlock) {
      Block a0 = load(src);
      Block a1 = load(src + src_step);
      Block a2 = load(src + 2 * src_step);
      Block a3 = load(src + 3 * src_step);
      Block b0, b1, b2, b3;
      // Clockwise, a turned row runs up the source: its four pixels are the rows bottom up.
      if (clockwise) {
        cv::v_transpose4x4(a3, a2, a1, a0, b0, b1, b2, b3);
      } else {
        cv::v_transpose4x4(a0, a1, a2, a3, b0, b1, b2, b3);
      }
      store(dst[0], b0);
      store(dst[1], b1);
      store(dst[2], b2);
      store(dst[3], b3);
      src += kBlock * src_step;
      for (std::uint8_t*& d : dst) d += dst_advance;
    }
  }
#endif
  // What the blocks leave: the last rows under every column, then the last columns.
  for (int y = block_rows; y < rows; ++y) {
    for (int x = 0; x < block_cols; ++x) copyPixel(turned(y, x), p.at(y, x));
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = block_cols; x < cols; ++x) copyPixel(turned(y, x), p.at(y, x));
  }
}

// Turned row y is source row rows - 1 - y, right to left.
void halfTurn(const Picture& p) {
  const int rows = p.src.rows;
  const int cols = p.src.cols;
  for (int y = 0; y < rows; ++y) {
    const int from = rows - 1 - y;
    int x = 0;
#if CV_SIMD128
    for (; x + kBlock <= cols; x += kBlock) {
      store(p.to(y, x), cv::v_reverse(load(p.at(from, cols - kBlock - x))));
    }
#endif
    for (; x < cols; ++x) copyPixel(p.to(y, x), p.at(from, cols - 1 - x));
  }
}

}  // namespace

void turnPixels(const cv::Mat& rgba, Rotation rotation, std::uint8_t* dst,
                std::ptrdiff_t row_stride) {
  CV_Assert(rgba.dims == 2 && rgba.type() == CV_8UC4);
  const Picture picture{rgba, dst, row_stride};
  switch (rotation) {
    case Rotation::none:
      for (int y = 0; y < rgba.rows; ++y) {
        std::memcpy(picture.to(y, 0), rgba.ptr(y),
                    kRgbaPixelBytes * static_cast<std::size_t>(rgba.cols));
      }
      return;
    case Rotation::quarter:
      quarterTurn(picture, true);
      return;
    case Rotation::half:
      halfTurn(picture);
      return;
    case Rotation::threeQuarters:
      quarterTurn(picture, false);
      return;
  }
}

}  // namespace vistaloom
