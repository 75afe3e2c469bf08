#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace vistaloom {

// Finds circles on a blurred half-size copy of greyimage and marks them on img; greyimage is only
// read. Frames narrower or lower than 2 pixels, and frames lower than 16 pixels (no minimum centre
// distance to search with), are left as they are.
void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The circle overlay's detection, which both the overlay and the circles handed out as data run:
// the circles the gradient Hough transform finds on a blurred half-size copy of greyimage, as x,
// y, r in the copy's pixels and in the detector's order. Returns false, with circles left alone,
// for the frames the overlay leaves as they are.
bool findCircles(const cv::Mat& greyimage, std::vector<cv::Vec3f>& circles);

// A circle found on the half-size copy in full-frame coordinates, before the overlay rounds them to
// draw: each value doubled in float, which is exact.
cv::Vec3f fullSizeCircle(const cv::Vec3f& c);

// The circle detector's limits for a half-size copy of size greyimagesmall, in its pixels: centres
// at least an eighth of its height apart, radii between a 25th and a 6th of its width.
struct CircleSearch {
  double minDist;
  int minRadius;
  int maxRadius;
};
CircleSearch circleSearchFor(cv::Size greyimagesmall);

// Marks circles found on the half-size copy (x, y, r in its pixels) on the full-size img, in the
// given order: for each a centre dot and a ring, each as a shadow and then a mark.
void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles);

}  // namespace vistaloom
