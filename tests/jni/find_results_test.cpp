// The overlays' results handed out as data: drawn with the overlay's own rule they must give
// exactly the image processImage draws, and they must come from the grey image alone.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "overlay_checks.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "shown_geometry.h"
#include "test_frames.h"

namespace {

using test_frames::NamedGrey;
using test_frames::PooledFrame;
using test_frames::sameBytes;
using vistaloom::DETECT_HOUGH_CIRCLES;
using vistaloom::DETECT_HOUGH_LINES;

constexpr int kIndex = PooledFrame::kIndex;

// Scenes with segments and circles to find; the odd sizes make the half-size copy round down.
std::vector<NamedGrey> scenes() {
  return {
      {"textured 640x480", test_frames::texturedGrey({640, 480})},
      {"textured 641x479", test_frames::texturedGrey({641, 479})},
      {"textured 321x241", test_frames::texturedGrey({321, 241}, 5)},
      {"textured 1280x720", test_frames::texturedGrey({1280, 720}, 9)},
  };
}

TEST(FindResultsTest, SegmentsRedrawnWithTheOverlaysRuleGiveTheOverlay) {
  for (const NamedGrey& scene : scenes()) {
    PooledFrame frame(scene.grey, test_frames::texturedColour(scene.grey.size()));
    Processor processor;
    std::vector<cv::Vec4i> segments;
    ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, 0, segments)) << scene.name;
    ASSERT_FALSE(segments.empty()) << scene.name << ": the scene must have segments to find";
    EXPECT_TRUE(frame.unchanged()) << scene.name << ": the data must not be drawn";

    cv::Mat redrawn = frame.snapshot.pristine_colour.clone();
    reference::drawStrokes(redrawn, segments);
    frame.process(processor, DETECT_HOUGH_LINES);
    EXPECT_TRUE(sameBytes(frame.colour(), redrawn)) << scene.name;
  }
}

TEST(FindResultsTest, CirclesRedrawnWithTheOverlaysRuleGiveTheOverlay) {
  for (const NamedGrey& scene : scenes()) {
    PooledFrame frame(scene.grey, test_frames::texturedColour(scene.grey.size()));
    Processor processor;
    std::vector<cv::Vec3f> circles;
    ASSERT_TRUE(processor.findCircles(kIndex, &frame.pool, 0, circles)) << scene.name;
    ASSERT_FALSE(circles.empty()) << scene.name << ": the scene must have circles to find";
    EXPECT_TRUE(frame.unchanged()) << scene.name << ": the data must not be drawn";

    cv::Mat redrawn = frame.snapshot.pristine_colour.clone();
    reference::drawMarks(redrawn, circles);
    frame.process(processor, DETECT_HOUGH_CIRCLES);
    EXPECT_TRUE(sameBytes(frame.colour(), redrawn)) << scene.name;
  }
}

// The values themselves, not only their drawing: the detector's results doubled, unrounded.
TEST(FindResultsTest, ResultsAreTheDetectorsScaledToTheFullFrame) {
  const cv::Mat grey = test_frames::texturedGrey({641, 479});
  PooledFrame frame(grey, test_frames::texturedColour(grey.size()));
  Processor processor;
  std::vector<cv::Vec4i> segments;
  std::vector<cv::Vec3f> circles;
  ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, 0, segments));
  ASSERT_TRUE(processor.findCircles(kIndex, &frame.pool, 0, circles));

  const std::vector<cv::Vec4i> half_segments = reference::findSegments(grey);
  const std::vector<cv::Vec3f> half_circles = reference::findCircles(grey);
  ASSERT_EQ(segments.size(), half_segments.size());
  ASSERT_EQ(circles.size(), half_circles.size());
  for (size_t i = 0; i < segments.size(); ++i) EXPECT_EQ(segments[i], half_segments[i] * 2);
  for (size_t i = 0; i < circles.size(); ++i) EXPECT_EQ(circles[i], half_circles[i] * 2.0f);
}

// The framed entries with the default options on the whole frame are what the rotation-only
// entries give, and both are the reference's half-size results doubled and turned by hand.
TEST(FindResultsTest, DefaultOptionsOnTheWholeFrameGiveTheOldResultsForEveryTurn) {
  for (const NamedGrey& scene : scenes()) {
    PooledFrame frame(scene.grey, test_frames::texturedColour(scene.grey.size()));
    const std::vector<cv::Vec4i> half_segments = reference::findSegments(scene.grey);
    const std::vector<cv::Vec3f> half_circles = reference::findCircles(scene.grey);
    ASSERT_FALSE(half_segments.empty()) << scene.name;
    ASSERT_FALSE(half_circles.empty()) << scene.name;
    Processor processor;
    for (const int degrees : {0, 90, 180, 270}) {
      const auto framing = vistaloom::Framing::whole(vistaloom::rotationFromDegrees(degrees));
      std::vector<cv::Vec4i> old_segments, segments, expected_segments;
      std::vector<cv::Vec3f> old_circles, circles, expected_circles;
      ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, degrees, old_segments));
      ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, framing, {}, segments));
      ASSERT_TRUE(processor.findCircles(kIndex, &frame.pool, degrees, old_circles));
      ASSERT_TRUE(processor.findCircles(kIndex, &frame.pool, framing, {}, circles));
      for (const cv::Vec4i& s : half_segments) {
        expected_segments.push_back(
            test_frames::shownByHand(s * 2, scene.grey.size(), degrees, false));
      }
      for (const cv::Vec3f& c : half_circles) {
        expected_circles.push_back(
            test_frames::shownByHand(c * 2.0f, scene.grey.size(), degrees, false));
      }
      EXPECT_EQ(segments, old_segments) << scene.name << ", " << degrees << " degrees";
      EXPECT_EQ(segments, expected_segments) << scene.name << ", " << degrees << " degrees";
      EXPECT_EQ(circles, old_circles) << scene.name << ", " << degrees << " degrees";
      EXPECT_EQ(circles, expected_circles) << scene.name << ", " << degrees << " degrees";
    }
    EXPECT_TRUE(frame.unchanged()) << scene.name;
  }
}

// The colour image is never asked for: a frame stored without one still gives its results.
TEST(FindResultsTest, OnlyTheGreyImageIsRead) {
  const cv::Mat grey = test_frames::texturedGrey({640, 480});
  image_pool pool;
  pool.setFrame(kIndex, grey.clone(), cv::Mat());
  Processor processor;
  std::vector<cv::Vec4i> segments;
  std::vector<cv::Vec3f> circles;
  EXPECT_TRUE(processor.findLines(kIndex, &pool, 90, segments));
  EXPECT_TRUE(processor.findCircles(kIndex, &pool, 270, circles));
  EXPECT_EQ(segments.size(), reference::findSegments(grey).size());
  EXPECT_EQ(circles.size(), reference::findCircles(grey).size());
}

// The frames the overlays leave alone give no results, and no error.
TEST(FindResultsTest, FramesTooSmallForTheDetectorGiveNoResults) {
  const struct {
    const char* name;
    cv::Size size;
    bool lines_searched;
  } cases[] = {
      {"1x1", {1, 1}, false},
      {"1 column", {1, 40}, false},
      {"1 row", {40, 1}, false},
      {"40x15: too low for circles", {40, 15}, true},
      {"640x15: too low for circles", {640, 15}, true},
  };
  for (const auto& c : cases) {
    PooledFrame frame(test_frames::texturedGrey(c.size), test_frames::texturedColour(c.size));
    Processor processor;
    std::vector<cv::Vec4i> segments{{1, 2, 3, 4}};
    std::vector<cv::Vec3f> circles{{1, 2, 3}};
    EXPECT_TRUE(processor.findLines(kIndex, &frame.pool, 0, segments)) << c.name;
    EXPECT_TRUE(processor.findCircles(kIndex, &frame.pool, 0, circles)) << c.name;
    EXPECT_EQ(segments.size(), c.lines_searched ? reference::findSegments(frame.grey()).size() : 0)
        << c.name;
    EXPECT_TRUE(circles.empty()) << c.name;
    EXPECT_TRUE(frame.unchanged()) << c.name;
  }
}

TEST(FindResultsTest, MissingFrameGivesFalseAndLeavesTheResultsAlone) {
  image_pool pool;
  Processor processor;
  std::vector<cv::Vec4i> segments{{1, 2, 3, 4}};
  std::vector<cv::Vec3f> circles{{1, 2, 3}};
  EXPECT_FALSE(processor.findLines(3, &pool, 0, segments));
  EXPECT_FALSE(processor.findCircles(3, &pool, 180, circles));
  EXPECT_EQ(segments, std::vector<cv::Vec4i>({{1, 2, 3, 4}}));
  EXPECT_EQ(circles, std::vector<cv::Vec3f>({{1, 2, 3}}));
}

TEST(FindResultsTest, BadRotationsAreRefused) {
  PooledFrame frame(test_frames::texturedGrey({64, 48}), test_frames::texturedColour({64, 48}));
  image_pool empty;
  Processor processor;
  std::vector<cv::Vec4i> segments;
  std::vector<cv::Vec3f> circles;
  for (int degrees : {45, -90, 360}) {
    EXPECT_THROW(processor.findLines(kIndex, &frame.pool, degrees, segments), std::invalid_argument)
        << degrees;
    EXPECT_THROW(processor.findCircles(kIndex, &empty, degrees, circles), std::invalid_argument)
        << degrees << ", missing frame";
  }
}

// A quarter turn clockwise as OpenCV's own rotate places a marked pixel, for segment end points.
TEST(FindResultsTest, TurnedSegmentsLandWhereTheTurnedFrameHasThePixel) {
  const cv::Mat grey = test_frames::texturedGrey({321, 241}, 5);
  PooledFrame frame(grey, test_frames::texturedColour(grey.size()));
  Processor processor;
  std::vector<cv::Vec4i> upright;
  ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, 0, upright));
  ASSERT_FALSE(upright.empty());
  const struct {
    int degrees;
    int code;
  } turns[] = {
      {90, cv::ROTATE_90_CLOCKWISE}, {180, cv::ROTATE_180}, {270, cv::ROTATE_90_COUNTERCLOCKWISE}};
  for (const auto& t : turns) {
    std::vector<cv::Vec4i> turned;
    ASSERT_TRUE(processor.findLines(kIndex, &frame.pool, t.degrees, turned));
    ASSERT_EQ(turned.size(), upright.size());
    for (size_t i = 0; i < upright.size(); ++i) {
      for (int end = 0; end < 2; ++end) {
        cv::Mat marked(grey.size(), CV_8UC1, cv::Scalar(0)), rotated;
        marked.at<uchar>(upright[i][2 * end + 1], upright[i][2 * end]) = 255;
        cv::rotate(marked, rotated, t.code);
        cv::Point at;
        cv::minMaxLoc(rotated, nullptr, nullptr, nullptr, &at);
        EXPECT_EQ(cv::Point(turned[i][2 * end], turned[i][2 * end + 1]), at)
            << t.degrees << " degrees, segment " << i << " end " << end;
      }
    }
  }
}

}  // namespace
