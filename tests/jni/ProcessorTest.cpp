#include "Processor.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "FrameCheck.h"
#include "image_pool.h"
#include "test_frames.h"

namespace {

using test_frames::sameBytes;

// A pool holding one frame under index 3, with copies of its images as they were stored.
class ProcessorTest : public ::testing::Test {
 protected:
  void store(cv::Mat grey, cv::Mat colour) {
    original_grey = grey.clone();
    original_colour = colour.clone();
    pool.setFrame(kIndex, grey, colour);
  }

  void storeTextured(cv::Size size = {160, 120}) {
    store(test_frames::texturedGrey(size), test_frames::texturedColour(size));
  }

  bool unchanged() {
    return sameBytes(pool.getGrey(kIndex), original_grey) &&
           sameBytes(pool.getImage(kIndex), original_colour);
  }

  static constexpr int kIndex = 3;
  image_pool pool;
  Processor processor;
  cv::Mat original_grey;
  cv::Mat original_colour;
};

TEST_F(ProcessorTest, EdgeViewWritesCannyIntoBothPoolBuffers) {
  storeTextured();
  const uchar* grey_buffer = pool.getGrey(kIndex).data;
  const uchar* colour_buffer = pool.getImage(kIndex).data;

  processor.processImage(kIndex, &pool, DETECT_CANNY);

  cv::Mat expected_edges, expected_colour;
  cv::Canny(original_grey, expected_edges, 10, 100, 3, false);
  cv::cvtColor(expected_edges, expected_colour, cv::COLOR_GRAY2BGR);
  ASSERT_GT(cv::countNonZero(expected_edges), 0);
  EXPECT_TRUE(sameBytes(pool.getGrey(kIndex), expected_edges));
  EXPECT_TRUE(sameBytes(pool.getImage(kIndex), expected_colour));
  EXPECT_EQ(pool.getGrey(kIndex).data, grey_buffer);
  EXPECT_EQ(pool.getImage(kIndex).data, colour_buffer);
}

TEST_F(ProcessorTest, EdgeViewOfUniformFrameIsBlack) {
  store(cv::Mat(48, 64, CV_8UC1, cv::Scalar(128)), test_frames::texturedColour({64, 48}));
  processor.processImage(kIndex, &pool, DETECT_CANNY);
  EXPECT_EQ(cv::countNonZero(pool.getGrey(kIndex)), 0);
  EXPECT_EQ(cv::countNonZero(pool.getImage(kIndex).reshape(1)), 0);
}

// Views that are regions of larger buffers: only the region is written, in place.
TEST_F(ProcessorTest, EdgeViewWritesOnlyInsideRegionViews) {
  const cv::Rect region(8, 4, 64, 48);
  cv::Mat grey_parent = test_frames::texturedGrey({96, 64});
  cv::Mat colour_parent = test_frames::texturedColour({96, 64});
  const cv::Mat grey_before = grey_parent.clone();
  const cv::Mat colour_before = colour_parent.clone();
  pool.setFrame(kIndex, grey_parent(region), colour_parent(region));

  processor.processImage(kIndex, &pool, DETECT_CANNY);

  cv::Mat expected_grey = grey_before.clone();
  cv::Canny(grey_before(region), expected_grey(region), 10, 100, 3, false);
  cv::Mat expected_colour = colour_before.clone();
  cv::cvtColor(expected_grey(region), expected_colour(region), cv::COLOR_GRAY2BGR);
  EXPECT_TRUE(sameBytes(grey_parent, expected_grey));
  EXPECT_TRUE(sameBytes(colour_parent, expected_colour));
}

TEST_F(ProcessorTest, UnknownFeatureTypesLeaveFrameUnchanged) {
  storeTextured();
  for (int feature_type : {3, -1, 7}) {
    processor.processImage(kIndex, &pool, feature_type);
    EXPECT_TRUE(unchanged()) << "feature type " << feature_type;
  }
}

TEST_F(ProcessorTest, MissingOrHalfStoredFrameIsIgnored) {
  const cv::Mat grey = test_frames::texturedGrey({32, 24});
  const cv::Mat colour = test_frames::texturedColour({32, 24});
  struct Case {
    const char* name;
    cv::Mat grey;
    cv::Mat colour;
  };
  const Case cases[] = {
      {"only grey", grey.clone(), cv::Mat()},
      {"only colour", cv::Mat(), colour.clone()},
      {"zero-row grey", cv::Mat(0, 32, CV_8UC1), colour.clone()},
  };
  for (const Case& c : cases) {
    store(c.grey, c.colour);
    for (int feature_type : {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES}) {
      processor.processImage(kIndex, &pool, feature_type);
      EXPECT_TRUE(unchanged()) << c.name << ", feature type " << feature_type;
    }
  }
  for (int feature_type : {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES}) {
    processor.processImage(99, &pool, feature_type);
  }
  EXPECT_EQ(pool.getCount(), 1);
}

// Frames the pipelines cannot write in place are refused before anything is written, whatever the
// feature type; unknown feature types stay silent even then.
TEST_F(ProcessorTest, UnsupportedFramesAreRejectedUntouched) {
  const cv::Size size(40, 30);
  const int dims3[] = {4, 5, 6};
  struct Case {
    const char* name;
    cv::Mat grey;
    cv::Mat colour;
  };
  const Case cases[] = {
      {"four-channel colour", test_frames::texturedGrey(size), cv::Mat(size, CV_8UC4, 200)},
      {"one-channel colour", test_frames::texturedGrey(size), cv::Mat(size, CV_8UC1, 200)},
      {"three-channel grey", cv::Mat(size, CV_8UC3, 50), test_frames::texturedColour(size)},
      {"16-bit grey", cv::Mat(size, CV_16UC1, 50), test_frames::texturedColour(size)},
      {"float colour", test_frames::texturedGrey(size), cv::Mat(size, CV_32FC3, 0.5)},
      {"different sizes", test_frames::texturedGrey(size), test_frames::texturedColour({30, 40})},
      {"3-D grey", cv::Mat(3, dims3, CV_8UC1, 7), test_frames::texturedColour(size)},
  };
  for (const Case& c : cases) {
    for (int feature_type : {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES}) {
      store(c.grey.clone(), c.colour.clone());
      EXPECT_THROW(processor.processImage(kIndex, &pool, feature_type), UnsupportedFrameError)
          << c.name << ", feature type " << feature_type;
      EXPECT_TRUE(unchanged()) << c.name << ", feature type " << feature_type;
    }
    store(c.grey.clone(), c.colour.clone());
    EXPECT_NO_THROW(processor.processImage(kIndex, &pool, 7)) << c.name;
    EXPECT_TRUE(unchanged()) << c.name;
  }
}

}  // namespace
