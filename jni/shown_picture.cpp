#include "shown_picture.h"

namespace vistaloom {

namespace {

cv::Point2f turnPoint(cv::Point2f point, cv::Size region, Rotation turn) {
  // The last column and row, where the far edge's pixels sit.
  const float right = static_cast<float>(region.width - 1);
  const float bottom = static_cast<float>(region.height - 1);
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

// Integer coordinates move exactly: the frame's extents are far below float's 24 bits.
cv::Point shownPixel(int x, int y, cv::Size region, const Framing& framing) {
  const cv::Point2f shown = shownPoint(cv::Point2f(static_cast<float>(x), static_cast<float>(y)),
                                       region, framing.rotation, framing.mirrored);
  return {static_cast<int>(shown.x), static_cast<int>(shown.y)};
}

bool movesNothing(const Framing& framing) {
  return framing.rotation == Rotation::none && !framing.mirrored;
}

}  // namespace

cv::Point2f shownPoint(cv::Point2f point, cv::Size region, Rotation turn, bool mirrored) {
  const cv::Point2f turned = turnPoint(point, region, turn);
  if (!mirrored) return turned;
  const float right = static_cast<float>(rotatedSize(region, turn).width - 1);
  return {right - turned.x, turned.y};
}

void showSegments(std::vector<cv::Vec4i>& segments, cv::Size region, const Framing& framing) {
  if (movesNothing(framing)) return;
  for (cv::Vec4i& s : segments) {
    const cv::Point from = shownPixel(s[0], s[1], region, framing);
    const cv::Point to = shownPixel(s[2], s[3], region, framing);
    s = cv::Vec4i(from.x, from.y, to.x, to.y);
  }
}

void showCircles(std::vector<cv::Vec3f>& circles, cv::Size region, const Framing& framing) {
  if (movesNothing(framing)) return;
  for (cv::Vec3f& c : circles) {
    const cv::Point2f centre =
        shownPoint(cv::Point2f(c[0], c[1]), region, framing.rotation, framing.mirrored);
    c = cv::Vec3f(centre.x, centre.y, c[2]);
  }
}

}  // namespace vistaloom
