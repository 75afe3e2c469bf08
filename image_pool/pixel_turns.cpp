#include "pixel_turns.h"

#include <cstring>

#include <opencv2/core/hal/intrin.hpp>

namespace vistaloom {

namespace {

constexpr int kPixelBytes = 4;

// Pixels are moved with memcpy: a caller's rows need not be 4-byte aligned.
inline void copyPixel(std::uint8_t* to, const std::uint8_t* from) {
  std::memcpy(to, from, kPixelBytes);
}

struct Picture {
  const cv::Mat& src;
  std::uint8_t* dst;
  std::ptrdiff_t stride;

  const std::uint8_t* at(int y, int x) const { return src.ptr(y) + kPixelBytes * x; }
  std::uint8_t* to(int y, int x) const { return dst + y * stride + kPixelBytes * x; }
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
  for (int c = 0; c < block_cols; c += kBlock) {
    for (int r = 0; r < block_rows; r += kBlock) {
      Block a0, a1, a2, a3, b[kBlock];
      if (clockwise) {
        // Rows bottom up, so that each transposed column runs in the turned row's order.
        a0 = load(p.at(r + 3, c));
        a1 = load(p.at(r + 2, c));
        a2 = load(p.at(r + 1, c));
        a3 = load(p.at(r, c));
      } else {
        a0 = load(p.at(r, c));
        a1 = load(p.at(r + 1, c));
        a2 = load(p.at(r + 2, c));
        a3 = load(p.at(r + 3, c));
      }
      cv::v_transpose4x4(a0, a1, a2, a3, b[0], b[1], b[2], b[3]);
      for (int k = 0; k < kBlock; ++k) {
        store(clockwise ? turned(r + 3, c + k) : turned(r, c + k), b[k]);
      }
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
                    kPixelBytes * static_cast<std::size_t>(rgba.cols));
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
