#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace vistaloom {

// Finds straight segments on a half-size copy of greyimage and draws them onto img; greyimage is
// only read. A frame narrower or lower than 2 pixels has no half-size copy and is left as it is.
void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img);

// Draws segments found on the half-size copy (x1, y1, x2, y2 in its pixels) onto the full-size
// img, in the given order, each as a shadow and then a stroke.
void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines);

}  // namespace vistaloom
