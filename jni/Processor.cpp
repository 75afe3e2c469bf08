#include "Processor.h"

#include "CircleOverlay.h"
#include "EdgeView.h"
#include "FrameCheck.h"
#include "LineOverlay.h"

namespace {

using Pipeline = void (*)(cv::Mat& greyimage, cv::Mat& img);

// The pipeline a feature type selects, or null for a value that selects none.
Pipeline pipelineFor(int feature_type) {
  switch (feature_type) {
    case vistaloom::DETECT_CANNY:
      return vistaloom::drawEdgeView;
    case vistaloom::DETECT_HOUGH_LINES:
      return [](cv::Mat& greyimage, cv::Mat& img) { vistaloom::drawLineOverlay(greyimage, img); };
    case vistaloom::DETECT_HOUGH_CIRCLES:
      return [](cv::Mat& greyimage, cv::Mat& img) { vistaloom::drawCircleOverlay(greyimage, img); };
    default:
      return nullptr;
  }
}

}  // namespace

void Processor::processImage(int input_idx, image_pool* pool, int feature_type) {
  cv::Mat greyimage = pool->getGrey(input_idx);
  cv::Mat img = pool->getImage(input_idx);
  if (img.empty() || greyimage.empty()) return;

  // An unknown feature type leaves even a frame the pipelines would refuse alone.
  const Pipeline pipeline = pipelineFor(feature_type);
  if (pipeline == nullptr) return;
  vistaloom::checkFrame(input_idx, greyimage, img);
  pipeline(greyimage, img);
}
