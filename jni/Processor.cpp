#include "Processor.h"

#include "circle_overlay.h"
#include "edge_view.h"
#include "line_overlay.h"
#include "quarter_turn.h"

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

  // Every frame of the pool is a grey CV_8UC1 and a colour CV_8UC3 image of the same size
  // (image_pool.h), which the pipelines write into in place.
  const Pipeline pipeline = pipelineFor(feature_type);
  if (pipeline != nullptr) pipeline(greyimage, img);
}

bool Processor::findLines(int input_idx, image_pool* pool, int rotation_degrees,
                          std::vector<cv::Vec4i>& segments) {
  const vistaloom::Rotation turn = vistaloom::rotationFromDegrees(rotation_degrees);
  const cv::Mat greyimage = pool->getGrey(input_idx);
  if (greyimage.empty()) return false;
  segments.clear();
  if (!vistaloom::findSegments(greyimage, segments)) return true;
  for (cv::Vec4i& s : segments) s = vistaloom::fullSizeSegment(s);
  vistaloom::turnSegments(segments, greyimage.size(), turn);
  return true;
}

bool Processor::findCircles(int input_idx, image_pool* pool, int rotation_degrees,
                            std::vector<cv::Vec3f>& circles) {
  const vistaloom::Rotation turn = vistaloom::rotationFromDegrees(rotation_degrees);
  const cv::Mat greyimage = pool->getGrey(input_idx);
  if (greyimage.empty()) return false;
  circles.clear();
  if (!vistaloom::findCircles(greyimage, circles)) return true;
  for (cv::Vec3f& c : circles) c = vistaloom::fullSizeCircle(c);
  vistaloom::turnCircles(circles, greyimage.size(), turn);
  return true;
}
