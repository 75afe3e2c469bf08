#include "Processor.h"

#include "circle_overlay.h"
#include "edge_view.h"
#include "line_overlay.h"
#include "shown_picture.h"
#include "working_copy.h"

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

// The region's results in the shown picture, for options already checked.
void linesIn(const cv::Mat& greyimage, const vistaloom::Framing& framing,
             const vistaloom::LineOptions& options, std::vector<cv::Vec4i>& segments) {
  const cv::Rect region = framing.regionOf(greyimage.size());
  segments.clear();
  if (!vistaloom::detectSegments(vistaloom::regionImage(greyimage, region), options, segments))
    return;
  for (cv::Vec4i& s : segments) s = vistaloom::fromWorkingScale(s, options.scale);
  vistaloom::showSegments(segments, region.size(), framing);
}

void circlesIn(const cv::Mat& greyimage, const vistaloom::Framing& framing,
               const vistaloom::CircleOptions& options, std::vector<cv::Vec3f>& circles) {
  const cv::Rect region = framing.regionOf(greyimage.size());
  circles.clear();
  if (!vistaloom::detectCircles(vistaloom::regionImage(greyimage, region), options, circles))
    return;
  for (cv::Vec3f& c : circles) c = vistaloom::fromWorkingScale(c, options.scale);
  vistaloom::showCircles(circles, region.size(), framing);
}

}  // namespace

void Processor::processImage(int input_idx, image_pool* pool, int feature_type) {
  cv::Mat greyimage = pool->getGrey(input_idx);
  cv::Mat img = pool->getImage(input_idx);
  if (img.empty() || greyimage.empty()) return;

  // The pipelines write into the frame's images in place, which the frame rule makes safe
  // (checkFrameViews, frame_checks.h).
  const Pipeline pipeline = pipelineFor(feature_type);
  if (pipeline != nullptr) pipeline(greyimage, img);
}

bool Processor::findLines(int input_idx, image_pool* pool, const vistaloom::Framing& framing,
                          const vistaloom::LineOptions& options, std::vector<cv::Vec4i>& segments) {
  vistaloom::checkOptions(options);
  const cv::Mat greyimage = pool->getGrey(input_idx);
  if (greyimage.empty()) return false;
  linesIn(greyimage, framing, options, segments);
  return true;
}

bool Processor::findCircles(int input_idx, image_pool* pool, const vistaloom::Framing& framing,
                            const vistaloom::CircleOptions& options,
                            std::vector<cv::Vec3f>& circles) {
  vistaloom::checkOptions(options);
  const cv::Mat greyimage = pool->getGrey(input_idx);
  if (greyimage.empty()) return false;
  circlesIn(greyimage, framing, options, circles);
  return true;
}

void Processor::findLines(const cv::Mat& greyimage, const vistaloom::Framing& framing,
                          const vistaloom::LineOptions& options, std::vector<cv::Vec4i>& segments) {
  vistaloom::checkOptions(options);
  linesIn(greyimage, framing, options, segments);
}

void Processor::findCircles(const cv::Mat& greyimage, const vistaloom::Framing& framing,
                            const vistaloom::CircleOptions& options,
                            std::vector<cv::Vec3f>& circles) {
  vistaloom::checkOptions(options);
  circlesIn(greyimage, framing, options, circles);
}

bool Processor::findLines(int input_idx, image_pool* pool, int rotation_degrees,
                          std::vector<cv::Vec4i>& segments) {
  const auto framing = vistaloom::Framing::whole(vistaloom::rotationFromDegrees(rotation_degrees));
  return findLines(input_idx, pool, framing, vistaloom::LineOptions{}, segments);
}

bool Processor::findCircles(int input_idx, image_pool* pool, int rotation_degrees,
                            std::vector<cv::Vec3f>& circles) {
  const auto framing = vistaloom::Framing::whole(vistaloom::rotationFromDegrees(rotation_degrees));
  return findCircles(input_idx, pool, framing, vistaloom::CircleOptions{}, circles);
}
