#include "Processor.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "pooled_frame.h"
#include "test_frames.h"

namespace {

using test_frames::PooledFrame;
using test_frames::sameBytes;
using vistaloom::DETECT_CANNY;
using vistaloom::DETECT_HOUGH_CIRCLES;
using vistaloom::DETECT_HOUGH_LINES;

constexpr int kFeatureTypes[] = {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES};

TEST(ProcessorTest, EdgeViewWritesCannyIntoBothPoolBuffers) {
  PooledFrame frame(test_frames::texturedGrey({160, 120}), test_frames::texturedColour({160, 120}));
  const uchar* grey_buffer = frame.grey().data;
  const uchar* colour_buffer = frame.colour().data;
  Processor processor;

  frame.process(processor, DETECT_CANNY);

  cv::Mat expected_edges, expected_colour;
  cv::Canny(frame.snapshot.pristine_grey, expected_edges, 10, 100, 3, false);
  cv::cvtColor(expected_edges, expected_colour, cv::COLOR_GRAY2BGR);
  ASSERT_GT(cv::countNonZero(expected_edges), 0);
  EXPECT_TRUE(sameBytes(frame.grey(), expected_edges));
  EXPECT_TRUE(sameBytes(frame.colour(), expected_colour));
  EXPECT_EQ(frame.grey().data, grey_buffer);
  EXPECT_EQ(frame.colour().data, colour_buffer);
}

TEST(ProcessorTest, EdgeViewOfUniformFrameIsBlack) {
  PooledFrame frame(cv::Mat(48, 64, CV_8UC1, cv::Scalar(128)),
                    test_frames::texturedColour({64, 48}));
  Processor processor;
  frame.process(processor, DETECT_CANNY);
  EXPECT_EQ(cv::countNonZero(frame.grey()), 0);
  EXPECT_EQ(cv::countNonZero(frame.colour().reshape(1)), 0);
}

// Views that are regions of larger buffers: only the region is written, in place.
TEST(ProcessorTest, EdgeViewWritesOnlyInsideRegionViews) {
  const cv::Rect region(8, 4, 64, 48);
  cv::Mat grey_parent = test_frames::texturedGrey({96, 64});
  cv::Mat colour_parent = test_frames::texturedColour({96, 64});
  const cv::Mat grey_before = grey_parent.clone();
  const cv::Mat colour_before = colour_parent.clone();
  PooledFrame frame(grey_parent(region), colour_parent(region), PooledFrame::Storage::shared);
  Processor processor;

  frame.process(processor, DETECT_CANNY);

  cv::Mat expected_grey = grey_before.clone();
  cv::Canny(grey_before(region), expected_grey(region), 10, 100, 3, false);
  cv::Mat expected_colour = colour_before.clone();
  cv::cvtColor(expected_grey(region), expected_colour(region), cv::COLOR_GRAY2BGR);
  EXPECT_TRUE(sameBytes(grey_parent, expected_grey));
  EXPECT_TRUE(sameBytes(colour_parent, expected_colour));
}

TEST(ProcessorTest, UnknownFeatureTypesLeaveFrameUnchanged) {
  PooledFrame frame(test_frames::texturedGrey({160, 120}), test_frames::texturedColour({160, 120}));
  Processor processor;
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
    ASSERT_FALSE(frame.unchanged()) << "feature type " << earlier;
  }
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
