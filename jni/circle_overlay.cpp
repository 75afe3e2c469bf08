#include "circle_overlay.h"

#include <opencv2/imgproc.hpp>

#include "overlay_style.h"
#include "working_copy.h"

namespace vistaloom {

namespace {

constexpr int kDotRadius = 3;
constexpr int kRingThickness = 3;

// The full-size float rounded to the nearest integer, halves to the even neighbour, so 41.5
// becomes 42 and 20.5 becomes 20.
int drawnAt(float fullsize) { return cvRound(static_cast<double>(fullsize)); }

}  // namespace

void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img) {
  std::vector<cv::Vec3f> circles;
  if (!detectCircles(greyimage, CircleOptions{}, circles)) return;
  drawCircles(img, circles);
}

// With the default options: a 5x5 blur of sigma 2 first keeps noise from casting stray votes into
// the accumulator, which has half the copy's resolution; the internal Canny's upper threshold is
// 200 and a centre needs 100 votes.
bool detectCircles(const cv::Mat& region, const CircleOptions& options,
                   std::vector<cv::Vec3f>& circles) {
  cv::Mat working;
  if (!makeWorkingCopy(region, options.scale, working)) return false;
  const CircleSearch search = circleSearchFor(options, working.size());
  // OpenCV rejects a minimum centre distance of 0, which the rule gives every copy lower than 8
  // pixels.
  if (search.minDist <= 0) return false;

  // A copy of the detector's own is blurred in place; the region itself at full size is the
  // frame's, and is blurred into a new image.
  cv::Mat blurred = options.scale == WorkingScale::full ? cv::Mat() : working;
  const cv::Size kernel(options.blur_kernel, options.blur_kernel);
  cv::GaussianBlur(working, blurred, kernel, options.blur_sigma, options.blur_sigma,
                   cv::BORDER_DEFAULT);
  cv::HoughCircles(blurred, circles, cv::HOUGH_GRADIENT, options.dp, search.minDist,
                   options.canny_upper, options.votes, search.minRadius, search.maxRadius);
  return true;
}

cv::Vec3f fromWorkingScale(const cv::Vec3f& c, WorkingScale scale) {
  const float factor = static_cast<float>(factorOf(scale));
  return {c[0] * factor, c[1] * factor, c[2] * factor};
}

void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles) {
  for (const cv::Vec3f& c : circles) {
    const cv::Vec3f full = fromWorkingScale(c, WorkingScale::half);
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
