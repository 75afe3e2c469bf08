#include "CircleOverlay.h"

void drawCircleOverlay(const cv::Mat& /*greyimage*/, cv::Mat& /*img*/) {}
