// Built once for the target's baseline and, on x86, once more for SSE4.1: see rgba_turns_isa.h,
// which comes before every OpenCV header.
#include "rgba_turns_isa.h"

#include <algorithm>
#include <cstring>

#include "image_pool_planes.h"
#include "rgba_turns.h"
#include "rgba_turns_forms.h"

// Only the functions from here to the matching pop are built for SSE4.1, OpenCV's intrinsics
// included: an inline function of an earlier header that the compiler emits out of line stays
// SSE2, so that the linker can never hand SSE4.1 code to a caller on a CPU without it.
#if defined(VISTALOOM_TURNS_SSE41)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse4.1"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse4.1")
#endif
#include <smmintrin.h>
#endif

#include <opencv2/core/hal/intrin.hpp>

namespace vistaloom::rgba_turns {

namespace {

constexpr std::uint8_t kOpaque = 255;

// The scalar forms, for builds without a vector unit and for the pixels the vector forms leave:
// the rows and columns that do not fill a block, and a half turn's first pixel (see below).

void writePixel(const std::uint8_t* bgr, std::uint8_t* rgba) {
  rgba[0] = bgr[2];
  rgba[1] = bgr[1];
  rgba[2] = bgr[0];
  rgba[3] = kOpaque;
}

// The destination pixels of the source rows [row_begin, row_end) and columns [col_begin, col_end).
void quarterTurnScalar(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                       std::ptrdiff_t row_stride, int row_begin, int row_end, int col_begin,
                       int col_end) {
  for (int r = row_begin; r < row_end; ++r) {
    const std::uint8_t* src = bgr.ptr(r);
    const std::ptrdiff_t x = clockwise ? bgr.rows - 1 - r : r;
    for (int c = col_begin; c < col_end; ++c) {
      const std::ptrdiff_t y = clockwise ? c : bgr.cols - 1 - c;
      writePixel(src + 3 * c, dst + y * row_stride + kRgbaPixelBytes * x);
    }
  }
}

// Destination pixels [first, end) of a row as it is, from the source row `src`.
void straightScalar(const std::uint8_t* src, std::uint8_t* dst, int first, int end) {
  for (int x = first; x < end; ++x) writePixel(src + 3 * x, dst + kRgbaPixelBytes * x);
}

// Destination pixels [first, end) of a row turned by half, from the source row `src`.
void halfTurnScalar(const std::uint8_t* src, std::uint8_t* dst, int width, int first, int end) {
  for (int x = first; x < end; ++x)
    writePixel(src + 3 * (width - 1 - x), dst + kRgbaPixelBytes * x);
}

// VISTALOOM_PORTABLE_RGBA builds the scalar forms alone, as a target without OpenCV's 128-bit
// universal intrinsics does, so that the tests run them on machines that have the intrinsics.
#if CV_SIMD128 && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && \
    !defined(VISTALOOM_PORTABLE_RGBA)
// The vector forms use OpenCV's universal intrinsics: SSE2 or SSE4.1 on x86, NEON on ARM.
constexpr int kLanes = kQuarterTurnColumns;
constexpr int kGroup = 4;

// Pixels split into channels as R, G, B, 255 words, in the channels' lane order: words[k] holds
// lanes 4k to 4k + 3.
CV_ALWAYS_INLINE void rgbaWords(const cv::v_uint8x16& b, const cv::v_uint8x16& g,
                                const cv::v_uint8x16& r, cv::v_uint32x4 words[kGroup]) {
  cv::v_uint8x16 rg_low, rg_high, ba_low, ba_high;
  cv::v_zip(r, g, rg_low, rg_high);
  cv::v_zip(b, cv::v_setall_u8(kOpaque), ba_low, ba_high);
  cv::v_uint16x8 pixels[kGroup];
  cv::v_zip(cv::v_reinterpret_as_u16(rg_low), cv::v_reinterpret_as_u16(ba_low), pixels[0],
            pixels[1]);
  cv::v_zip(cv::v_reinterpret_as_u16(rg_high), cv::v_reinterpret_as_u16(ba_high), pixels[2],
            pixels[3]);
  for (int k = 0; k < kGroup; ++k) words[k] = cv::v_reinterpret_as_u32(pixels[k]);
}

CV_ALWAYS_INLINE void rgbaWords(const std::uint8_t* src, cv::v_uint32x4 words[kGroup]) {
  cv::v_uint8x16 b, g, r;
  cv::v_load_deinterleave(src, b, g, r);
  rgbaWords(b, g, r, words);
}

// A quarter turn works on blocks of 4 source rows by 16 columns: each row's 16 pixels are split
// into B, G and R and joined again as R, G, B, 255 words, all in registers, and the four rows'
// words are transposed 4 by 4, so that every store writes 4 whole destination pixels (the rows'
// order reversed for a clockwise turn). The blocks go down all source rows before moving right:
// the 16 destination rows of a column of blocks fill from one end to the other, which the
// prefetchers follow. Whole columns beat bands of rows and tiles gathered one word per pixel at
// every size measured (docs/performance.md, the tile sizes).
//
// Inlined, so that the words stay in registers: a call passes them through memory. The block of
// source rows r..r+3 (from `src`, `step` apart) and 16 columns, into 16 destination
// rows from `dst`, `dst_step` apart.
CV_ALWAYS_INLINE void quarterTurnBlock(const std::uint8_t* src, std::size_t step, bool clockwise,
                                       std::uint8_t* dst, std::ptrdiff_t dst_step) {
  cv::v_uint32x4 words[kGroup][kGroup];
  for (int k = 0; k < kGroup; ++k) rgbaWords(src + k * step, words[k]);
  for (int j = 0; j < kGroup; ++j) {
    cv::v_uint32x4 column[kGroup];
    if (clockwise) {
      cv::v_transpose4x4(words[3][j], words[2][j], words[1][j], words[0][j], column[0], column[1],
                         column[2], column[3]);
    } else {
      cv::v_transpose4x4(words[0][j], words[1][j], words[2][j], words[3][j], column[0], column[1],
                         column[2], column[3]);
    }
    for (int k = 0; k < kGroup; ++k) {
      cv::v_store(reinterpret_cast<unsigned*>(dst + (kGroup * j + k) * dst_step), column[k]);
    }
  }
}

void quarterTurnParts(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                      std::ptrdiff_t row_stride, cv::Range cols) {
  const int rows = bgr.rows / kGroup * kGroup;
  const int vector_end = cols.start + (cols.end - cols.start) / kLanes * kLanes;
  for (int c0 = cols.start; c0 < vector_end; c0 += kLanes) {
    for (int r = 0; r < rows; r += kGroup) {
      const std::uint8_t* src = bgr.ptr(r) + 3 * c0;
      if (clockwise) {
        // Rows r + 3 down to r land left to right from x = rows - 4 - r, in rows c0 on.
        const std::ptrdiff_t x = bgr.rows - kGroup - r;
        quarterTurnBlock(src, bgr.step[0], true, dst + c0 * row_stride + kRgbaPixelBytes * x,
                         row_stride);
      } else {
        // Rows r to r + 3 land left to right from x = r, in rows cols - 1 - c0 downwards.
        const std::ptrdiff_t y = bgr.cols - 1 - c0;
        quarterTurnBlock(src, bgr.step[0], false,
                         dst + y * row_stride + kRgbaPixelBytes * std::ptrdiff_t{r}, -row_stride);
      }
    }
  }
  quarterTurnScalar(bgr, clockwise, dst, row_stride, 0, rows, vector_end, cols.end);
  quarterTurnScalar(bgr, clockwise, dst, row_stride, rows, bgr.rows, cols.start, cols.end);
}

// A row as it is: 16 pixels split into channels and joined as R, G, B, 255 words.
void straightRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  const int end = width / kLanes * kLanes;
  for (int x = 0; x < end; x += kLanes) {
    cv::v_uint32x4 words[kGroup];
    rgbaWords(src + 3 * x, words);
    for (int k = 0; k < kGroup; ++k) {
      cv::v_store(reinterpret_cast<unsigned*>(dst + kRgbaPixelBytes * (x + kGroup * k)), words[k]);
    }
  }
  straightScalar(src, dst, end, width);
}

#if CV_SSSE3 || CV_NEON
// Where the split into channels is cheap, byte shuffles in the SSE4.1 build and one instruction
// with NEON, a half turn splits 16 pixels into channels, reverses each channel and joins them as
// R, G, B, 255 words. The SSE4.1 build's times against the gather below chose it on x86, the arm64
// instruction count (scripts/count.sh arm64) for NEON (docs/performance.md, the half turn).
void halfTurnRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  const int end = width / kLanes * kLanes;
  for (int x = 0; x < end; x += kLanes) {
    // Destination pixels x .. x + 15 are source pixels width - 1 - x down to width - 16 - x.
    cv::v_uint8x16 b, g, r;
    cv::v_load_deinterleave(src + 3 * (width - kLanes - x), b, g, r);
    cv::v_uint32x4 words[kGroup];
    rgbaWords(cv::v_reverse(b), cv::v_reverse(g), cv::v_reverse(r), words);
    for (int k = 0; k < kGroup; ++k) {
      cv::v_store(reinterpret_cast<unsigned*>(dst + kRgbaPixelBytes * (x + kGroup * k)), words[k]);
    }
  }
  halfTurnScalar(src, dst, width, end, width);
}
#else
// With SSE2 alone a half turn gathers the four source pixels of four destination pixels, right to
// left in the source row, with one 32-bit load each, so that the gather itself reverses them;
// shifts and masks then make each word's B, G, R and following byte into R, G, B, 255. That takes
// about half the shuffles of splitting 16 pixels into channels with SSE2's unpacks and joining
// them again reversed, and the SSE2 build's times chose it over the split (docs/performance.md,
// the half turn). A load reads the byte after its pixel, so none starts at a row's last pixel,
// whose next byte may lie past the image.
std::uint32_t loadWord(const std::uint8_t* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The four pixels from `first` leftwards as R, G, B, 255 words (B is a loaded word's low byte).
cv::v_uint32x4 reversedRgbaWords(const std::uint8_t* first) {
  const cv::v_uint32x4 bgrx(loadWord(first), loadWord(first - 3), loadWord(first - 6),
                            loadWord(first - 9));
  const cv::v_uint32x4 red = cv::v_setall_u32(0x000000FFu);
  const cv::v_uint32x4 green = cv::v_setall_u32(0x0000FF00u);
  const cv::v_uint32x4 alpha = cv::v_setall_u32(0xFF000000u);
  return (cv::v_shl<16>(bgrx) | alpha) | (cv::v_shr<16>(bgrx) & red) | (bgrx & green);
}

// Destination pixel 0 is the source row's last, which the scalar form writes; then groups of four.
void halfTurnRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  halfTurnScalar(src, dst, width, 0, 1);
  const int end = 1 + (width - 1) / kGroup * kGroup;
  for (int x = 1; x < end; x += kGroup) {
    cv::v_store(reinterpret_cast<unsigned*>(dst + kRgbaPixelBytes * x),
                reversedRgbaWords(src + 3 * (width - 1 - x)));
  }
  halfTurnScalar(src, dst, width, end, width);
}
#endif
#else
void quarterTurnParts(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                      std::ptrdiff_t row_stride, cv::Range cols) {
  quarterTurnScalar(bgr, clockwise, dst, row_stride, 0, bgr.rows, cols.start, cols.end);
}

void halfTurnRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  halfTurnScalar(src, dst, width, 0, width);
}

void straightRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
  straightScalar(src, dst, 0, width);
}
#endif

}  // namespace

#if defined(VISTALOOM_TURNS_SSE41)
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace VISTALOOM_TURNS_ISA {

void quarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst, std::ptrdiff_t row_stride,
                 cv::Range cols) {
  quarterTurnParts(bgr, clockwise, dst, row_stride, cols);
}

void halfTurn(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows) {
  for (int y = rows.start; y < rows.end; ++y) {
    halfTurnRow(bgr.ptr(bgr.rows - 1 - y), dst + y * row_stride, bgr.cols);
  }
}

void straightRows(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride,
                  cv::Range rows) {
  for (int y = rows.start; y < rows.end; ++y)
    straightRow(bgr.ptr(y), dst + y * row_stride, bgr.cols);
}

}  // namespace VISTALOOM_TURNS_ISA

}  // namespace vistaloom::rgba_turns
