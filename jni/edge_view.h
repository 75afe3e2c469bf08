#pragma once

#include <opencv2/core.hpp>

namespace vistaloom {

// Replaces both of the frame's images with greyimage's Canny edge map (white edges on black),
// writing into the views' own buffers. The views must keep the frame rule every frame of the pool
// keeps (checkFrameViews, frame_checks.h).
void drawEdgeView(cv::Mat& greyimage, cv::Mat& img);

}  // namespace vistaloom
