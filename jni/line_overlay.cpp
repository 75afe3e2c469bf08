#include "line_overlay.h"

#include <opencv2/imgproc.hpp>

#include "overlay_style.h"
#include "working_copy.h"

namespace vistaloom {

namespace {

constexpr int kStrokeThickness = 3;

// HoughLinesP keeps ((width + height) * 2 + 1) / rho distances, rounded, and reads past its
// accumulator when that rounds to none.
bool hasDistances(cv::Size working, double rho) {
  return cvRound(((working.width + working.height) * 2 + 1) / rho) >= 1;
}

}  // namespace

void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  std::vector<cv::Vec4i> lines;
  if (!detectSegments(greyimage, LineOptions{}, lines)) return;
  drawSegments(img, lines);
}

// With the default options: Canny at twice the edge view's thresholds (the half-size copy is
// smoother, and only strong, long edges should become strokes), then 1 pixel and 1 degree
// resolution, 80 votes, segments of at least 30 half-size pixels with gaps of at most 10.
bool detectSegments(const cv::Mat& region, const LineOptions& options,
                    std::vector<cv::Vec4i>& lines) {
  cv::Mat working;
  if (!makeWorkingCopy(region, options.scale, working)) return false;
  const LineSearch search = lineSearchFor(options);
  if (!hasDistances(working.size(), search.rho)) return false;

  // Canny writes its destination only in its last pass, so a copy of the detector's own takes the
  // edge map in place, one image fewer a call; the region itself at full size is the frame's.
  cv::Mat edges = options.scale == WorkingScale::full ? cv::Mat() : working;
  cv::Canny(working, edges, options.canny_lower, options.canny_upper, options.canny_aperture,
            options.canny_l2);
  cv::HoughLinesP(edges, lines, search.rho, search.theta, search.threshold, search.min_length,
                  search.max_gap);
  return true;
}

cv::Vec4i fromWorkingScale(const cv::Vec4i& l, WorkingScale scale) {
  const int factor = factorOf(scale);
  return {l[0] * factor, l[1] * factor, l[2] * factor, l[3] * factor};
}

void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines) {
  for (const cv::Vec4i& l : lines) {
    // Exact integer doubling, no rounding.
    const cv::Vec4i full = fromWorkingScale(l, WorkingScale::half);
    const cv::Point pt1(full[0], full[1]);
    const cv::Point pt2(full[2], full[3]);
    overlay::drawWithShadow([&](const cv::Point& offset, const cv::Scalar& colour) {
      cv::line(img, pt1 + offset, pt2 + offset, colour, kStrokeThickness, overlay::kLineType,
               overlay::kShift);
    });
  }
}

}  // namespace vistaloom
