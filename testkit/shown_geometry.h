// Where a point of a frame's region lands in the picture a framing shows, worked out by hand for
// the tests: the region turned clockwise by a quarter-turn count, then mirrored left to right.
// Pixel centres sit at whole coordinates, so the last column of a region w wide is w - 1.
#pragma once

#include <opencv2/core.hpp>

namespace test_frames {

inline cv::Point2f shownByHand(cv::Point2f p, cv::Size region, int degrees, bool mirrored) {
  const float w = static_cast<float>(region.width);
  const float h = static_cast<float>(region.height);
  cv::Point2f turned = p;
  float shown_width = w;
  switch (degrees) {
    case 90:  // the left column becomes the top row, read bottom to top
      turned = {(h - 1) - p.y, p.x};
      shown_width = h;
      break;
    case 180:
      turned = {(w - 1) - p.x, (h - 1) - p.y};
      break;
    case 270:  // the right column becomes the top row
      turned = {p.y, (w - 1) - p.x};
      shown_width = h;
      break;
    default:
      break;
  }
  if (mirrored) turned.x = (shown_width - 1) - turned.x;
  return turned;
}

inline cv::Point shownByHand(cv::Point p, cv::Size region, int degrees, bool mirrored) {
  const cv::Point2f shown = shownByHand(cv::Point2f(p), region, degrees, mirrored);
  return {cvRound(shown.x), cvRound(shown.y)};
}

// A segment's two ends, and a circle's centre (its radius stays).
inline cv::Vec4i shownByHand(const cv::Vec4i& s, cv::Size region, int degrees, bool mirrored) {
  const cv::Point a = shownByHand(cv::Point(s[0], s[1]), region, degrees, mirrored);
  const cv::Point b = shownByHand(cv::Point(s[2], s[3]), region, degrees, mirrored);
  return {a.x, a.y, b.x, b.y};
}

inline cv::Vec3f shownByHand(const cv::Vec3f& c, cv::Size region, int degrees, bool mirrored) {
  const cv::Point2f centre = shownByHand(cv::Point2f(c[0], c[1]), region, degrees, mirrored);
  return {centre.x, centre.y, c[2]};
}

}  // namespace test_frames
