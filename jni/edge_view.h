#pragma once

#include <opencv2/core.hpp>

namespace vistaloom {

// Replaces both of the frame's images with greyimage's Canny edge map (white edges on black),
// writing into the views' own buffers. The views must already have the type and size every frame
// of the pool has (image_pool.h): a grey CV_8UC1 and a colour CV_8UC3 image of the same size.
void drawEdgeView(cv::Mat& greyimage, cv::Mat& img);

}  // namespace vistaloom
