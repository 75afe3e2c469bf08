#include "circle_overlay.h"

#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "overlay_checks.h"
#include "reference_pipelines.h"
#include "test_frames.h"

namespace {

using test_frames::NamedGrey;
using test_frames::Pixel;
using test_frames::sameBytes;
using vistaloom::DETECT_HOUGH_CIRCLES;

// Circles as the detector reports them in half-size pixels, with the full-size centre and radius
// they must be drawn at (halves round to the even neighbour) and pixels whose final value is known.
TEST(CircleOverlayTest, ScalesAndRoundsCirclesAndDrawsShadowsFirst) {
  struct Marks {
    cv::Point center;
    int radius;
    cv::Point shadow_center;
  };
  const cv::Vec3b canvas = test_frames::kCanvas, black = test_frames::kBlack,
                  mark = test_frames::kMark;
  struct Case {
    const char* name;
    std::vector<cv::Vec3f> circles;
    std::vector<Marks> marks;
    std::vector<Pixel> pixels;
  };
  const Case cases[] = {
      {"(100, 50) r 20.75: radius 41.5 drawn as 42",
       {{100, 50, 20.75f}},
       {{{200, 100}, 42, {198, 98}}},
       {{{200, 100}, mark}, {{196, 96}, black}, {{242, 100}, mark}, {{200, 80}, canvas}}},
      {"r 10.25: radius 20.5 drawn as 20, not 21",
       {{60, 40, 10.25f}},
       {{{120, 80}, 20, {118, 78}}},
       {{{138, 80}, mark}, {{143, 80}, canvas}}},
      {"centre halves to the even neighbour",
       {{30.25f, 40.75f, 15}},
       {{{60, 82}, 30, {58, 80}}},
       {}},
      {"a later circle's shadow covers an earlier ring",
       {{100, 100, 20}, {100, 104, 20}},
       {{{200, 200}, 40, {198, 198}}, {{200, 208}, 40, {198, 206}}},
       {}},
  };
  for (const Case& c : cases) {
    cv::Mat img(480, 640, CV_8UC3, cv::Scalar(canvas));
    cv::Mat expected = img.clone();
    for (const Marks& m : c.marks) {
      cv::circle(expected, m.shadow_center, 3, cv::Scalar(0, 0, 0), cv::FILLED, cv::LINE_8);
      cv::circle(expected, m.center, 3, cv::Scalar(255, 255, 0), cv::FILLED, cv::LINE_8);
      cv::circle(expected, m.shadow_center, m.radius, cv::Scalar(0, 0, 0), 3, cv::LINE_8);
      cv::circle(expected, m.center, m.radius, cv::Scalar(255, 255, 0), 3, cv::LINE_8);
    }

    vistaloom::drawCircles(img, c.circles);

    EXPECT_TRUE(sameBytes(img, expected)) << c.name;
    test_frames::expectPixels(c.name, img, c.pixels);
  }
}

// Each limit on both sides of the frame size where it steps, in full-size frames: the minimum
// centre distance (an 8th of the copy's height) reaches 1 at 16 rows, the smallest radius (a 25th
// of its width) at 50 columns, the largest (a 6th of its width) at 12 columns.
TEST(CircleOverlayTest, SearchLimitsStepWhereTheHalfSizeCopyCrossesThem) {
  const struct {
    const char* name;
    cv::Size small;
    double min_dist;
    int min_radius;
    int max_radius;
  } cases[] = {
      {"15 rows: no centre distance, not searched", {20, 7}, 0, 0, 3},
      {"16 rows: the lowest frame searched", {20, 8}, 1, 0, 3},
      {"31 rows", {20, 15}, 1, 0, 3},
      {"32 rows: centre distance 2", {20, 16}, 2, 0, 3},
      {"49 columns: no smallest radius", {24, 40}, 5, 0, 4},
      {"50 columns: smallest radius 1", {25, 40}, 5, 1, 4},
      {"11 columns: largest radius 0", {5, 40}, 5, 0, 0},
      {"12 columns: largest radius 1", {6, 40}, 5, 0, 1},
      {"640x480", {320, 240}, 30, 12, 53},
  };
  for (const auto& c : cases) {
    const vistaloom::CircleSearch search = vistaloom::circleSearchFor(c.small);
    EXPECT_EQ(search.minDist, c.min_dist) << c.name;
    EXPECT_EQ(search.minRadius, c.min_radius) << c.name;
    EXPECT_EQ(search.maxRadius, c.max_radius) << c.name;
  }
}

// Nothing to find, no half-size copy, or too low to search: both images stay as they were.
TEST(CircleOverlayTest, UniformTinyAndLowFramesAreLeftUnchanged) {
  std::vector<NamedGrey> frames = test_frames::unmarkedFrames();
  frames.push_back({"40x15", test_frames::texturedGrey({40, 15})});
  frames.push_back({"640x15", test_frames::texturedGrey({640, 15})});
  test_frames::expectLeftAlone(frames, DETECT_HOUGH_CIRCLES);
}

// 16 rows is the lowest frame the detector runs on (15 rows are left alone, above).
TEST(CircleOverlayTest, FrameOf16RowsReachesTheDetector) {
  test_frames::expectReferenceOverlay("40x16", test_frames::texturedGrey({40, 16}),
                                      DETECT_HOUGH_CIRCLES, reference::circleOverlay);
}

}  // namespace
