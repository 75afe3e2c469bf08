#include "half_size.h"

#include <opencv2/imgproc.hpp>

#include "overlay_style.h"

namespace vistaloom {

bool makeHalfSize(const cv::Mat& greyimage, cv::Mat& greyimagesmall) {
  const cv::Size smallsize(greyimage.cols / overlay::kResizeFactor,
                           greyimage.rows / overlay::kResizeFactor);
  if (smallsize.empty()) return false;
  cv::resize(greyimage, greyimagesmall, smallsize, 0, 0, cv::INTER_LINEAR);
  return true;
}

}  // namespace vistaloom
