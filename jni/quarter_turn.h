// Results handed out as data come in the coordinates of the upright picture: the frame turned
// clockwise by the rotation the camera reports, as the pool's readRgba turns its pixels.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "rotation.h"

namespace vistaloom {

// Where the point (x, y) of a frame of the given size lands once the frame is turned: for a
// quarter turn, (height - 1 - y, x). Pixel centres sit at whole coordinates, so the same map holds
// for points between them.
cv::Point2f turnPoint(cv::Point2f point, cv::Size frame, Rotation turn);

// Turns segments (x1, y1, x2, y2) and circles (x, y, r) of a frame of the given size in place; a
// radius stays as it is.
void turnSegments(std::vector<cv::Vec4i>& segments, cv::Size frame, Rotation turn);
void turnCircles(std::vector<cv::Vec3f>& circles, cv::Size frame, Rotation turn);

}  // namespace vistaloom
