#include "circle_overlay.h"

#include <opencv2/imgproc.hpp>

#include "half_size.h"
#include "overlay_style.h"

namespace vistaloom {

namespace {

constexpr int kDotRadius = 3;
constexpr int kRingThickness = 3;

// The full-size float rounded to the nearest integer, halves to the even neighbour, so 41.5
// becomes 42 and 20.5 becomes 20.
int drawnAt(float fullsize) { return cvRound(static_cast<double>(fullsize)); }

}  // namespace

CircleSearch circleSearchFor(cv::Size greyimagesmall) {
  return {static_cast<double>(greyimagesmall.height / 8), greyimagesmall.width / 25,
          greyimagesmall.width / 6};
}

void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  std::vector<cv::Vec3f> circles;
  if (!findCircles(greyimage, circles)) return;
  drawCircles(img, circles);
}

bool findCircles(const cv::Mat& greyimage, std::vector<cv::Vec3f>& circles) {
  cv::Mat greyimagesmall;
  if (!makeHalfSize(greyimage, greyimagesmall)) return false;
  const CircleSearch search = circleSearchFor(greyimagesmall.size());
  // OpenCV rejects a minimum centre distance of 0, which every frame lower than 16 pixels gives.
  if (search.minDist <= 0) return false;

  // Smoothing first keeps noise from casting stray votes into the accumulator.
  cv::GaussianBlur(greyimagesmall, greyimagesmall, cv::Size(5, 5), 2, 2, cv::BORDER_DEFAULT);

  // Accumulator at half the copy's resolution, internal Canny upper threshold 200, 100 votes for
  // a centre.
  cv::HoughCircles(greyimagesmall, circles, cv::HOUGH_GRADIENT, 2, search.minDist, 200, 100,
                   search.minRadius, search.maxRadius);
  return true;
}

cv::Vec3f fullSizeCircle(const cv::Vec3f& c) {
  const float resizefactor = overlay::kResizeFactor;
  return {c[0] * resizefactor, c[1] * resizefactor, c[2] * resizefactor};
}

void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles) {
  for (const cv::Vec3f& c : circles) {
    const cv::Vec3f full = fullSizeCircle(c);
    const cv::Point center(drawnAt(full[0]), drawnAt(full[1]));
    const int radius = drawnAt(full[2]);
    overlay::drawWithShadow([&](const cv::Point& offset, const cv::Scalar& colour) {
      cv::circle(img, center + offset, kDotRadius, colour, cv::FILLED, overlay::kLineType,
                 overlay::kShift);
    });
    overlay::drawWithShadow([&](const cv::Point& offset, const cv::Scalar& colour) {
      cv::circle(img, center + offset, radius, colour, kRingThickness, overlay::kLineType,
                 overlay::kShift);
    });
  }
}

}  // namespace vistaloom
