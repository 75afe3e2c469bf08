#include "rgba_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

namespace vistaloom {

namespace {

constexpr std::uint8_t kOpaque = 255;

// A quarter turn reads the source down its columns. Working in square tiles keeps the few dozen
// source rows of one tile in the first-level cache while each destination row of the tile is
// filled, instead of touching a new cache line for every pixel.
constexpr int kTile = 32;

// The 180 degree rows: a plain loop over restrict pointers with no step but the pixel size, which
// the compiler turns into shuffles over whole vectors where the target has them (NEON has).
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

// One destination row segment of a quarter turn: `count` pixels taken from successive source rows,
// `src_step` bytes apart (negative when walking up).
void convertColumn(const std::uint8_t* __restrict src, std::ptrdiff_t src_step,
                   std::uint8_t* __restrict dst, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* pixel = src + i * src_step;
    dst[4 * i + 0] = pixel[2];
    dst[4 * i + 1] = pixel[1];
    dst[4 * i + 2] = pixel[0];
    dst[4 * i + 3] = kOpaque;
  }
}

// Clockwise by 90: destination (x, y) is source (y, rows - 1 - x). By 270: source (cols - 1 - y,
// x).
void writeQuarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                      std::size_t row_stride) {
  const int dst_width = bgr.rows;
  const int dst_height = bgr.cols;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(bgr.step[0]);
  for (int y0 = 0; y0 < dst_height; y0 += kTile) {
    const int y1 = std::min(y0 + kTile, dst_height);
    for (int x0 = 0; x0 < dst_width; x0 += kTile) {
      const int count = std::min(kTile, dst_width - x0);
      for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = dst + y * row_stride + 4 * static_cast<std::size_t>(x0);
        if (clockwise) {
          convertColumn(bgr.ptr(bgr.rows - 1 - x0, y), -step, out, count);
        } else {
          convertColumn(bgr.ptr(x0, bgr.cols - 1 - y), step, out, count);
        }
      }
    }
  }
}

}  // namespace

Rotation rotationFromDegrees(int degrees) {
  switch (degrees) {
    case 0:
      return Rotation::none;
    case 90:
      return Rotation::quarter;
    case 180:
      return Rotation::half;
    case 270:
      return Rotation::threeQuarters;
    default:
      throw std::invalid_argument("rotation must be 0, 90, 180 or 270 degrees, got " +
                                  std::to_string(degrees));
  }
}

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
        convertRowReversed(bgr.ptr(bgr.rows - 1 - y), dst + y * row_stride, bgr.cols);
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
