// Results handed out as data come in the pixels of the shown picture: the framing's region of the
// frame, turned clockwise by its rotation, then mirrored left to right if it says so, as the pool's
// RGBA read writes that picture (framing.h).
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "framing.h"

namespace vistaloom {

// Where the point (x, y) of a region of the given size lands in the shown picture: for a quarter
// turn, (height - 1 - y, x), and then, mirrored, (shown width - 1 - x, y). Pixel centres sit at
// whole coordinates, so the same map holds for points between them.
cv::Point2f shownPoint(cv::Point2f point, cv::Size region, Rotation turn, bool mirrored);

// Moves segments (x1, y1, x2, y2) and circles (x, y, r), given in the pixels of a region of the
// given size, into the shown picture in place; a radius stays as it is.
void showSegments(std::vector<cv::Vec4i>& segments, cv::Size region, const Framing& framing);
void showCircles(std::vector<cv::Vec3f>& circles, cv::Size region, const Framing& framing);

}  // namespace vistaloom
