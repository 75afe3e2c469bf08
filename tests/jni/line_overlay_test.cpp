#include "line_overlay.h"

#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "overlay_checks.h"
#include "test_frames.h"

namespace {

using test_frames::NamedGrey;
using test_frames::Pixel;
using test_frames::sameBytes;
using vistaloom::DETECT_HOUGH_LINES;

// Segments as the detector reports them in half-size pixels, with the full-size strokes they must
// become and pixels whose final value is known.
TEST(LineOverlayTest, ScalesSegmentsAndDrawsShadowThenStroke) {
  struct Stroke {
    cv::Point from, to;
  };
  const cv::Vec3b canvas = test_frames::kCanvas, black = test_frames::kBlack,
                  mark = test_frames::kMark;
  struct Case {
    const char* name;
    cv::Size frame;
    std::vector<cv::Vec4i> lines;
    std::vector<Stroke> shadows;
    std::vector<Stroke> strokes;
    std::vector<Pixel> pixels;
  };
  // A 3-pixel stroke covers two pixels either side of its centre line; the shadow's centre line is
  // two pixels up, so its outer two rows (or columns) stay visible.
  const Case cases[] = {
      {"640x480 horizontal",
       {640, 480},
       {{10, 20, 100, 20}},
       {{{18, 38}, {198, 38}}},
       {{{20, 40}, {200, 40}}},
       {{{20, 40}, mark},
        {{200, 40}, mark},
        {{100, 35}, canvas},
        {{100, 36}, black},
        {{100, 37}, black},
        {{100, 38}, mark},
        {{100, 42}, mark},
        {{100, 43}, canvas},
        {{204, 40}, canvas}}},
      {"odd width 641, last half-size column",
       {641, 480},
       {{319, 10, 319, 200}},
       {{{636, 18}, {636, 398}}},
       {{{638, 20}, {638, 400}}},
       {{{633, 200}, canvas},
        {{634, 200}, black},
        {{635, 200}, black},
        {{636, 200}, mark},
        {{640, 200}, mark}}},
      {"end point at x = 0, shadow clipped",
       {640, 480},
       {{0, 50, 60, 50}},
       {{{-2, 98}, {118, 98}}},
       {{{0, 100}, {120, 100}}},
       {{{0, 96}, black}, {{0, 98}, mark}, {{639, 95}, canvas}, {{639, 96}, canvas}}},
      {"later shadow covers earlier stroke",
       {640, 480},
       {{10, 20, 100, 20}, {10, 21, 100, 21}},
       {{{18, 38}, {198, 38}}, {{18, 40}, {198, 40}}},
       {{{20, 40}, {200, 40}}, {{20, 42}, {200, 42}}},
       {{{100, 37}, black}, {{100, 38}, black}, {{100, 39}, black}, {{100, 40}, mark}}},
  };
  for (const Case& c : cases) {
    cv::Mat img(c.frame, CV_8UC3, cv::Scalar(canvas));
    cv::Mat expected = img.clone();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      cv::line(expected, c.shadows[i].from, c.shadows[i].to, cv::Scalar(0, 0, 0), 3, cv::LINE_8);
      cv::line(expected, c.strokes[i].from, c.strokes[i].to, cv::Scalar(255, 255, 0), 3,
               cv::LINE_8);
    }

    vistaloom::drawSegments(img, c.lines);

    EXPECT_TRUE(sameBytes(img, expected)) << c.name;
    test_frames::expectPixels(c.name, img, c.pixels);
  }
}

// Nothing to find, or a frame too small to have a half-size copy: both images stay as they were.
TEST(LineOverlayTest, UniformAndTinyFramesAreLeftUnchanged) {
  std::vector<NamedGrey> frames = test_frames::unmarkedFrames();
  frames.push_back({"2x2, smallest with a half-size copy", test_frames::noiseGrey({2, 2})});
  test_frames::expectLeftAlone(frames, DETECT_HOUGH_LINES);
}

}  // namespace
