/*
 * Runs a Processor on frames held in a pool and checks properties of the results rather than exact
 * pictures. The first tests expect stored images to stay as they were when the feature type is
 * unknown or the frame incomplete. The others run the same samples along two routes, a used
 * against a fresh processor and full against studio range, and compare what comes out byte for
 * byte. Since a run alters the stored images, each comparison starts from newly stored frames.
 */
#include "Processor.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "bench_scene.h"
#include "image_pool.h"
#include "pooled_frame.h"
#include "test_frames.h"

namespace {

using test_frames::PooledFrame;
using test_frames::sameBytes;
using vistaloom::DETECT_CANNY;
using vistaloom::DETECT_HOUGH_CIRCLES;
using vistaloom::DETECT_HOUGH_LINES;

constexpr int kFeatureTypes[] = {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES};

TEST(ProcessorTest, UnknownFeatureTypesLeaveFrameUnchanged) {
  PooledFrame frame(test_frames::texturedGrey({160, 120}), test_frames::texturedColour({160, 120}));
  Processor processor;
  // These values lie outside kFeatureTypes, on both sides of zero. One frame serves all three, so
  // a change made by an earlier value would also fail the later checks.
  for (int feature_type : {3, -1, 7}) {
    frame.process(processor, feature_type);
    EXPECT_TRUE(frame.unchanged()) << "feature type " << feature_type;
  }
}

TEST(ProcessorTest, MissingOrHalfStoredFrameIsIgnored) {
  const cv::Mat grey = test_frames::texturedGrey({32, 24});
  const cv::Mat colour = test_frames::texturedColour({32, 24});
  struct Case {
    const char* name;
    cv::Mat grey;
    cv::Mat colour;
  };
  // A frame counts as stored only if both images have pixels. The zero-row grey has a width and a
  // type but no data, so it must be ignored just like a default Mat.
  const Case cases[] = {
      {"only grey", grey, cv::Mat()},
      {"only colour", cv::Mat(), colour},
      {"zero-row grey", cv::Mat(0, 32, CV_8UC1), colour},
  };
  Processor processor;
  for (const Case& c : cases) {
    PooledFrame frame(c.grey, c.colour);
    for (int feature_type : kFeatureTypes) {
      frame.process(processor, feature_type);
      EXPECT_TRUE(frame.unchanged()) << c.name << ", feature type " << feature_type;
    }
    for (int feature_type : kFeatureTypes) {
      processor.processImage(PooledFrame::kIndex + 1, &frame.pool, feature_type);
    }
    // Asking for an index that was never stored must not create an entry there, so the count stays
    // at the one frame added above.
    EXPECT_EQ(frame.pool.getCount(), 1) << c.name;
  }
}

// The processor keeps nothing from one call to the next: one that has run every pipeline gives
// the same results as one that has run none. The scene has edges, segments and circles to find.
TEST(ProcessorTest, UsedProcessorGivesTheSameResultsAsAFreshOne) {
  const cv::Mat grey = test_frames::texturedGrey({640, 480});
  const cv::Mat colour = test_frames::texturedColour({640, 480});
  Processor used;
  for (int earlier : kFeatureTypes) {
    PooledFrame frame(grey, colour);
    frame.process(used, earlier);
    // If a pipeline found nothing to do here, the comparison below would hold without proving
    // anything.
    ASSERT_FALSE(frame.unchanged()) << "feature type " << earlier;
  }
  // The used processor keeps ageing in this loop: by the third type it has five runs behind it,
  // the fresh one none.
  for (int feature_type : kFeatureTypes) {
    PooledFrame after_use(grey, colour);
    after_use.process(used, feature_type);
    Processor fresh;
    PooledFrame first_use(grey, colour);
    first_use.process(fresh, feature_type);
    EXPECT_TRUE(sameBytes(after_use.grey(), first_use.grey())) << "feature type " << feature_type;
    EXPECT_TRUE(sameBytes(after_use.colour(), first_use.colour()))
        << "feature type " << feature_type;
  }
}

}  // namespace

namespace {

// The pipelines read the grey image, which is the Y plane whatever the samples' range: a frame
// marked studio range gives the same edges and finds the same lines and circles as the same
// samples in full range.
TEST(ProcessorTest, AYuvFramesRangeChangesNothingThePipelinesFind) {
  const cv::Mat nv21 = bench_scene::sceneNv21({320, 240});
  image_pool full;
  image_pool studio;
  Processor processor;
  // Stores the same samples at index 0 of both pools, replacing what the previous run drew there.
  const auto add = [&] {
    full.addYUVMat(0, nv21, vistaloom::YuvRange::full);
    studio.addYUVMat(0, nv21, vistaloom::YuvRange::studio);
  };

  add();
  processor.processImage(0, &full, DETECT_CANNY);
  processor.processImage(0, &studio, DETECT_CANNY);
  ASSERT_GT(cv::countNonZero(full.getGrey(0)), 0);
  EXPECT_TRUE(sameBytes(full.getGrey(0), studio.getGrey(0)));
  EXPECT_TRUE(sameBytes(full.getImage(0), studio.getImage(0)));

  for (const int overlay : {DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES}) {
    add();
    processor.processImage(0, &full, overlay);
    processor.processImage(0, &studio, overlay);
    // Colour is not compared for the overlays: they draw over the colour picture, and the range
    // affects how samples become colours.
    EXPECT_TRUE(sameBytes(full.getGrey(0), studio.getGrey(0))) << overlay;
  }

  add();
  // The region ends at x = 310 and y = 226, inside the 320x240 frame; the quarter turn shows it as
  // 220x300.
  const vistaloom::Framing framing{cv::Rect(10, 6, 300, 220), vistaloom::Rotation::quarter, true};
  std::vector<cv::Vec4i> full_segments, studio_segments;
  std::vector<cv::Vec3f> full_circles, studio_circles;
  ASSERT_TRUE(processor.findLines(0, &full, framing, {}, full_segments));
  ASSERT_TRUE(processor.findLines(0, &studio, framing, {}, studio_segments));
  ASSERT_TRUE(processor.findCircles(0, &full, framing, {}, full_circles));
  ASSERT_TRUE(processor.findCircles(0, &studio, framing, {}, studio_circles));
  // Two empty lists would compare equal, so some segments must have been found.
  EXPECT_FALSE(full_segments.empty());
  EXPECT_EQ(full_segments, studio_segments);
  EXPECT_EQ(full_circles, studio_circles);
}

}  // namespace
