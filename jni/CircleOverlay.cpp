#include "CircleOverlay.h"

#include <opencv2/imgproc.hpp>

#include "HalfSize.h"
#include "OverlayStyle.h"

namespace vistaloom {

namespace {

constexpr int kDotRadius = 3;
constexpr int kRingThickness = 3;

// The detector's float is doubled in float (exact) and rounded to the nearest integer, halves to
// the even neighbour, so 41.5 becomes 42 and 20.5 becomes 20.
int scaleUp(float halfsize) {
  return cvRound(static_cast<double>(halfsize * overlay::kResizeFactor));
}

}  // namespace

CircleSearch circleSearchFor(cv::Size greyimagesmall) {
  return {static_cast<double>(greyimagesmall.height / 8), greyimagesmall.width / 25,
          greyimagesmall.width / 6};
}

void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagesmall;
  if (!makeHalfSize(greyimage, greyimagesmall)) return;
  const CircleSearch search = circleSearchFor(greyimagesmall.size());
  // OpenCV rejects a minimum centre distance of 0, which every frame lower than 16 pixels gives.
  if (search.minDist <= 0) return;

  // Smoothing first keeps noise from casting stray votes into the accumulator.
  cv::GaussianBlur(greyimagesmall, greyimagesmall, cv::Size(5, 5), 2, 2, cv::BORDER_DEFAULT);

  // Accumulator at half the copy's resolution, internal Canny upper threshold 200, 100 votes for
  // a centre.
  std::vector<cv::Vec3f> circles;
  cv::HoughCircles(greyimagesmall, circles, cv::HOUGH_GRADIENT, 2, search.minDist, 200, 100,
                   search.minRadius, search.maxRadius);

  drawCircles(img, circles);
}

void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles) {
  for (const cv::Vec3f& c : circles) {
    const cv::Point center(scaleUp(c[0]), scaleUp(c[1]));
    const int radius = scaleUp(c[2]);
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
