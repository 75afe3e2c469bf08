#include "LineOverlay.h"

void drawLineOverlay(const cv::Mat& /*greyimage*/, cv::Mat& /*img*/) {}
