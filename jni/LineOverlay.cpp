#include "LineOverlay.h"

#include <opencv2/imgproc.hpp>

#include "HalfSize.h"
#include "OverlayStyle.h"

namespace vistaloom {

namespace {

constexpr int kStrokeThickness = 3;

}  // namespace

void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagesmall;
  if (!makeHalfSize(greyimage, greyimagesmall)) return;

  // Twice the edge view's thresholds: the half-size copy is smoother, and only strong, long edges
  // should become strokes.
  cv::Mat greyimagesmallcanny;
  cv::Canny(greyimagesmall, greyimagesmallcanny, 20, 200, 3, false);

  // 1 pixel and 1 degree resolution, 80 votes, segments of at least 30 half-size pixels with gaps
  // of at most 10.
  std::vector<cv::Vec4i> lines;
  cv::HoughLinesP(greyimagesmallcanny, lines, 1, CV_PI / 180, 80, 30, 10);

  drawSegments(img, lines);
}

void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines) {
  const int resizefactor = overlay::kResizeFactor;
  for (const cv::Vec4i& l : lines) {
    const cv::Point pt1(l[0] * resizefactor, l[1] * resizefactor);
    const cv::Point pt2(l[2] * resizefactor, l[3] * resizefactor);
    overlay::drawWithShadow([&](const cv::Point& offset, const cv::Scalar& colour) {
      cv::line(img, pt1 + offset, pt2 + offset, colour, kStrokeThickness, overlay::kLineType,
               overlay::kShift);
    });
  }
}

}  // namespace vistaloom
