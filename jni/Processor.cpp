#include "Processor.h"

#include <opencv2/imgproc.hpp>

#include "CircleOverlay.h"
#include "FrameCheck.h"
#include "LineOverlay.h"

static_assert(cv::COLOR_GRAY2BGR == 8, "the edge view expands grey to BGR with conversion code 8");

namespace {

// The frame's Canny edge map replaces both of its images. cvtColor and copyTo write into the pool's
// buffers because checkFrame guaranteed that the views already have the size and type they produce.
void drawEdgeView(cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  greyimagecanny.copyTo(greyimage);
}

}  // namespace

void Processor::processImage(int input_idx, image_pool* pool, int feature_type) {
  cv::Mat greyimage = pool->getGrey(input_idx);
  cv::Mat img = pool->getImage(input_idx);
  if (img.empty() || greyimage.empty()) return;

  switch (feature_type) {
    case DETECT_CANNY:
      checkFrame(input_idx, greyimage, img);
      drawEdgeView(greyimage, img);
      break;
    case DETECT_HOUGH_LINES:
      checkFrame(input_idx, greyimage, img);
      drawLineOverlay(greyimage, img);
      break;
    case DETECT_HOUGH_CIRCLES:
      checkFrame(input_idx, greyimage, img);
      drawCircleOverlay(greyimage, img);
      break;
    default:
      break;
  }
}
