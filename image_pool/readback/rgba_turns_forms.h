// The turns as each build of rgba_turns.cpp defines them: one for the target's baseline and, on
// x86, one for SSE4.1 (built where VISTALOOM_TURNS_SSE41_BUILT is set). rgba_turns_dispatch.cpp
// chooses between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

namespace vistaloom::rgba_turns {

namespace baseline {
void quarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst, std::ptrdiff_t row_stride,
                 cv::Range cols);
void halfTurn(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);
void straightRows(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);
}  // namespace baseline

namespace sse41 {
void quarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst, std::ptrdiff_t row_stride,
                 cv::Range cols);
void halfTurn(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);
void straightRows(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows);
}  // namespace sse41

}  // namespace vistaloom::rgba_turns
