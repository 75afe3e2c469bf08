#include "quarter_turn.h"

namespace vistaloom {

cv::Point2f turnPoint(cv::Point2f point, cv::Size frame, Rotation turn) {
  // The last column and row, where the far edge's pixels sit.
  const float right = static_cast<float>(frame.width - 1);
  const float bottom = static_cast<float>(frame.height - 1);
  switch (turn) {
    case Rotation::none:
      return point;
    case Rotation::quarter:
      return {bottom - point.y, point.x};
    case Rotation::half:
      return {right - point.x, bottom - point.y};
    case Rotation::threeQuarters:
      return {point.y, right - point.x};
  }
  return point;
}

namespace {

// Integer coordinates turn exactly: the frame's extents are far below float's 24 bits.
cv::Point turnPixel(int x, int y, cv::Size frame, Rotation turn) {
  const cv::Point2f turned =
      turnPoint(cv::Point2f(static_cast<float>(x), static_cast<float>(y)), frame, turn);
  return {static_cast<int>(turned.x), static_cast<int>(turned.y)};
}

}  // namespace

void turnSegments(std::vector<cv::Vec4i>& segments, cv::Size frame, Rotation turn) {
  if (turn == Rotation::none) return;
  for (cv::Vec4i& s : segments) {
    const cv::Point from = turnPixel(s[0], s[1], frame, turn);
    const cv::Point to = turnPixel(s[2], s[3], frame, turn);
    s = cv::Vec4i(from.x, from.y, to.x, to.y);
  }
}

void turnCircles(std::vector<cv::Vec3f>& circles, cv::Size frame, Rotation turn) {
  if (turn == Rotation::none) return;
  for (cv::Vec3f& c : circles) {
    const cv::Point2f centre = turnPoint(cv::Point2f(c[0], c[1]), frame, turn);
    c = cv::Vec3f(centre.x, centre.y, c[2]);
  }
}

}  // namespace vistaloom
