#include "working_copy.h"

#include <opencv2/imgproc.hpp>

#include "overlay_style.h"

namespace vistaloom {

cv::Mat regionImage(const cv::Mat& frame, cv::Rect region) {
  return cv::Mat(region.height, region.width, frame.type(),
                 const_cast<uchar*>(frame.ptr(region.y, region.x)), frame.step[0]);
}

bool makeHalfSize(const cv::Mat& greyimage, cv::Mat& greyimagesmall) {
  const cv::Size smallsize(greyimage.cols / overlay::kResizeFactor,
                           greyimage.rows / overlay::kResizeFactor);
  if (smallsize.empty()) return false;
  cv::resize(greyimage, greyimagesmall, smallsize, 0, 0, cv::INTER_LINEAR);
  return true;
}

bool makeWorkingCopy(const cv::Mat& region, WorkingScale scale, cv::Mat& working) {
  if (scale == WorkingScale::half) return makeHalfSize(region, working);
  if (region.empty()) return false;
  working = region;
  return true;
}

}  // namespace vistaloom
