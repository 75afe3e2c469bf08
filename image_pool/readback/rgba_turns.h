// The turned forms of the RGBA writer, each over a part of the image so that parts can run on
// different threads: every part writes destination rows no other part writes.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

namespace vistaloom::rgba_turns {

// A quarter turn works on blocks of this many source columns: parts that start on a multiple of it
// leave no columns to the slower scalar form but at the image's right edge.
constexpr int kQuarterTurnColumns = 16;

// Row strides are signed: a negative one writes the rows bottom up, which is how a mirrored picture
// is written (rgba_writer.cpp).

// A quarter turn (clockwise: destination (x, y) is source (y, rows - 1 - x); otherwise source
// (cols - 1 - y, x)) of the source columns [cols.start, cols.end), which are destination rows.
void quarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst, std::ptrdiff_t row_stride,
                 cv::Range cols);

// A half turn of the destination rows [rows.start, rows.end): row y is source row rows - 1 - y,
// right to left.
void halfTurn(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);

// The destination rows [rows.start, rows.end) unturned: row y is source row y. OpenCV's own
// conversion does this for positive strides; this form is for the rows written bottom up.
void straightRows(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);

// One build of the three forms above, for one instruction set; the functions above are those of
// the fastest build the CPU it runs on can execute, chosen once.
struct TurnForms {
  const char* name;
  void (*quarterTurn)(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst,
                      std::ptrdiff_t row_stride, cv::Range cols);
  void (*halfTurn)(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride,
                   cv::Range rows);
  void (*straightRows)(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride,
                       cv::Range rows);
};

// The builds the CPU it runs on can execute: `count` of them from `forms`, the target's baseline
// first and the one the turns above use last. For the tests, which check every one.
struct RunnableForms {
  const TurnForms* forms;
  int count;
};
RunnableForms runnableForms();

}  // namespace vistaloom::rgba_turns
