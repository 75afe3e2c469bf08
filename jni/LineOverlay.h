#pragma once

#include <opencv2/core.hpp>

// Finds straight segments on a half-size copy of greyimage and draws them onto img.
void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img);
