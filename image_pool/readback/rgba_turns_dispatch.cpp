#include <opencv2/core/utility.hpp>

#include "rgba_turns.h"
#include "rgba_turns_forms.h"

namespace vistaloom::rgba_turns {

namespace {

constexpr TurnForms kBuilt[] = {
    {"baseline", baseline::quarterTurn, baseline::halfTurn, baseline::straightRows},
#if defined(VISTALOOM_TURNS_SSE41_BUILT)
    {"sse4.1", sse41::quarterTurn, sse41::halfTurn, sse41::straightRows},
#endif
};

// How many of the builds, from the first, this CPU can execute: asked of OpenCV once.
int runnableCount() {
  static const int count = [] {
    int runnable = 1;
#if defined(VISTALOOM_TURNS_SSE41_BUILT)
    if (cv::checkHardwareSupport(CV_CPU_SSE4_1)) ++runnable;
#endif
    return runnable;
  }();
  return count;
}

const TurnForms& fastest() { return kBuilt[runnableCount() - 1]; }

}  // namespace

RunnableForms runnableForms() { return {kBuilt, runnableCount()}; }

void quarterTurn(const cv::Mat& bgr, bool clockwise, std::uint8_t* dst, std::ptrdiff_t row_stride,
                 cv::Range cols) {
  fastest().quarterTurn(bgr, clockwise, dst, row_stride, cols);
}

void halfTurn(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride, cv::Range rows) {
  fastest().halfTurn(bgr, dst, row_stride, rows);
}

void straightRows(const cv::Mat& bgr, std::uint8_t* dst, std::ptrdiff_t row_stride,
                  cv::Range rows) {
  fastest().straightRows(bgr, dst, row_stride, rows);
}

}  // namespace vistaloom::rgba_turns
