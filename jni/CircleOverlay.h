#pragma once

#include <opencv2/core.hpp>

// Finds circles on a blurred half-size copy of greyimage and marks them on img.
void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img);
