// The three pipelines written out as plain OpenCV calls on frame views the caller already holds:
// the floor that Processor::processImage is measured against. Each runs exactly the library's call
// sequence, with the same arguments and the same per-call temporaries, and nothing else: no pool
// lookup, no frame check, no dispatch.
#pragma once

#include <opencv2/core.hpp>

namespace direct {

void edgeView(cv::Mat& greyimage, cv::Mat& img);
void lineOverlay(const cv::Mat& greyimage, cv::Mat& img);
void circleOverlay(const cv::Mat& greyimage, cv::Mat& img);

}  // namespace direct
