// The three pipelines written out as plain OpenCV calls on frame views the caller already holds:
// the floor that Processor::processImage is measured against. Each runs exactly the library's call
// sequence, with the same arguments and the same per-call temporaries, and nothing else: no pool
// lookup, no frame check, no dispatch.
#pragma once

#include <opencv2/core.hpp>

namespace direct {

void edgeView(cv::Mat& greyimage, cv::Mat& img);
// The calls the library's edge view makes on views that do not overlap: Canny in place, then the
// expansion. The floor for the library's own overhead, where edgeView is the floor for its result.
void edgeViewInPlace(cv::Mat& greyimage, cv::Mat& img);
void lineOverlay(const cv::Mat& greyimage, cv::Mat& img);
void circleOverlay(const cv::Mat& greyimage, cv::Mat& img);

}  // namespace direct
