#include "line_overlay.h"

#include <opencv2/imgproc.hpp>

#include "half_size.h"
#include "overlay_style.h"

namespace vistaloom {

namespace {

constexpr int kStrokeThickness = 3;

}  // namespace

void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  std::vector<cv::Vec4i> lines;
  if (!findSegments(greyimage, lines)) return;
  drawSegments(img, lines);
}

bool findSegments(const cv::Mat& greyimage, std::vector<cv::Vec4i>& lines) {
  cv::Mat greyimagesmall;
  if (!makeHalfSize(greyimage, greyimagesmall)) return false;

  // Twice the edge view's thresholds: the half-size copy is smoother, and only strong, long edges
  // should become strokes.
  cv::Mat greyimagesmallcanny;
  cv::Canny(greyimagesmall, greyimagesmallcanny, 20, 200, 3, false);

  // 1 pixel and 1 degree resolution, 80 votes, segments of at least 30 half-size pixels with gaps
  // of at most 10.
  cv::HoughLinesP(greyimagesmallcanny, lines, 1, CV_PI / 180, 80, 30, 10);
  return true;
}

cv::Vec4i fullSizeSegment(const cv::Vec4i& l) {
  // Exact integer doubling, no rounding.
  const int resizefactor = overlay::kResizeFactor;
  return {l[0] * resizefactor, l[1] * resizefactor, l[2] * resizefactor, l[3] * resizefactor};
}

void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines) {
  for (const cv::Vec4i& l : lines) {
    const cv::Vec4i full = fullSizeSegment(l);
    const cv::Point pt1(full[0], full[1]);
    const cv::Point pt2(full[2], full[3]);
    overlay::drawWithShadow([&](const cv::Point& offset, const cv::Scalar& colour) {
      cv::line(img, pt1 + offset, pt2 + offset, colour, kStrokeThickness, overlay::kLineType,
               overlay::kShift);
    });
  }
}

}  // namespace vistaloom
