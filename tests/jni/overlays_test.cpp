// Both overlays run through the processor on scenes each must mark: the colour image they leave in
// the pool is what their reference pipeline, OpenCV called directly, draws.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "overlay_checks.h"
#include "reference_pipelines.h"
#include "test_frames.h"

namespace {

using test_frames::NamedGrey;

// A dark frame with three bright bars at different angles.
cv::Mat barsGrey() {
  struct Bar {
    cv::Point from, to;
  };
  cv::Mat grey(240, 320, CV_8UC1, cv::Scalar(60));
  for (const Bar& bar :
       {Bar{{30, 40}, {290, 50}}, Bar{{60, 200}, {250, 110}}, Bar{{160, 20}, {170, 220}}}) {
    cv::line(grey, bar.from, bar.to, cv::Scalar(220), 5);
  }
  return grey;
}

// A mid-grey 640x480 frame with two bright discs and one dark one, radii 80, 60 and 50: between
// the smallest (24) and largest (106) full-size radius the detector looks for at this size.
cv::Mat discsGrey() {
  struct Disc {
    cv::Point centre;
    int radius;
    int value;
  };
  cv::Mat grey(480, 640, CV_8UC1, cv::Scalar(128));
  for (const Disc& disc :
       {Disc{{180, 240}, 80, 250}, Disc{{460, 160}, 60, 240}, Disc{{440, 360}, 50, 5}}) {
    cv::circle(grey, disc.centre, disc.radius, cv::Scalar(disc.value), cv::FILLED);
  }
  return grey;
}

std::size_t segmentsIn(const cv::Mat& grey) { return reference::findSegments(grey).size(); }
std::size_t circlesIn(const cv::Mat& grey) { return reference::findCircles(grey).size(); }

TEST(OverlaysTest, EachDrawsWhatItsReferenceDrawsIntoThePoolColourImage) {
  struct Overlay {
    const char* name;
    int feature_type;
    test_frames::ReferenceOverlay reference;
    test_frames::ReferenceMarks marks;
    std::vector<NamedGrey> scenes;
  };
  const cv::Mat textured = test_frames::texturedGrey({640, 480});
  const Overlay overlays[] = {
      {"lines",
       vistaloom::DETECT_HOUGH_LINES,
       reference::lineOverlay,
       segmentsIn,
       {{"bars", barsGrey()}, {"textured", textured}}},
      {"circles",
       vistaloom::DETECT_HOUGH_CIRCLES,
       reference::circleOverlay,
       circlesIn,
       {{"discs", discsGrey()}, {"textured", textured}}},
  };
  for (const Overlay& overlay : overlays) {
    SCOPED_TRACE(overlay.name);
    test_frames::expectReferenceOverlays(overlay.scenes, overlay.feature_type, overlay.reference,
                                         overlay.marks);
  }
}

}  // namespace
