// The rule every frame of the pool keeps, which readers and processors rely on without checking:
// setFrame, the one intake that takes views as they are, refuses anything else.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "image_pool.h"
#include "refusal.h"
#include "test_frames.h"

namespace {

using test_frames::sameBytes;
using test_support::refusal;

constexpr int kIndex = 5;

// The message is what an app developer would see in the Java exception, so it names what was
// expected and what was found.
TEST(FrameRuleTest, MessageSaysWhatWasExpectedAndFound) {
  image_pool pool;
  const std::string message = refusal(
      [&] { pool.setFrame(kIndex, cv::Mat(480, 640, CV_8UC1), cv::Mat(480, 640, CV_8UC4)); });
  EXPECT_NE(message.find("frame 5"), std::string::npos) << message;
  EXPECT_NE(message.find("expected a grey CV_8UC1 image and a colour CV_8UC3 image"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("found grey CV_8UC1 640x480 and colour CV_8UC4 640x480"),
            std::string::npos)
      << message;
}

TEST(FrameRuleTest, RegionViewsAndMissingImagesAreStoredAsGiven) {
  cv::Mat grey(100, 100, CV_8UC1), colour(100, 100, CV_8UC3);
  const struct {
    const char* name;
    cv::Mat grey;
    cv::Mat colour;
  } cases[] = {
      {"regions of larger images", grey(cv::Rect(1, 2, 30, 20)), colour(cv::Rect(5, 5, 30, 20))},
      {"only grey", grey, cv::Mat()},
      {"only colour", cv::Mat(), colour},
      {"zero-row grey", cv::Mat(0, 32, CV_8UC1), colour},
  };
  for (const auto& c : cases) {
    image_pool pool;
    EXPECT_EQ(refusal([&] { pool.setFrame(kIndex, c.grey, c.colour); }), "") << c.name;
    EXPECT_EQ(pool.getGrey(kIndex).data, c.grey.data) << c.name;
    EXPECT_EQ(pool.getImage(kIndex).data, c.colour.data) << c.name;
  }
}

// A refused frame leaves the one under its index as it was, sharing the same buffers.
TEST(FrameRuleTest, FramesOutsideTheRuleAreRefusedAndLeaveTheOldFrame) {
  const cv::Size size(40, 30);
  const int dims3[] = {4, 5, 6};
  const struct {
    const char* name;
    cv::Mat grey;
    cv::Mat colour;
  } cases[] = {
      {"four-channel colour", test_frames::texturedGrey(size), cv::Mat(size, CV_8UC4, 200)},
      {"one-channel colour", test_frames::texturedGrey(size), cv::Mat(size, CV_8UC1, 200)},
      {"three-channel grey", cv::Mat(size, CV_8UC3, 50), test_frames::texturedColour(size)},
      {"16-bit grey", cv::Mat(size, CV_16UC1, 50), test_frames::texturedColour(size)},
      {"16-bit grey, no colour", cv::Mat(size, CV_16UC1, 7), cv::Mat()},
      {"float colour", test_frames::texturedGrey(size), cv::Mat(size, CV_32FC3, 0.5)},
      {"different sizes", test_frames::texturedGrey(size), test_frames::texturedColour({30, 40})},
      {"3-D grey", cv::Mat(3, dims3, CV_8UC1, 7), test_frames::texturedColour(size)},
  };
  const cv::Mat old_grey = test_frames::texturedGrey(size, 2);
  const cv::Mat old_colour = test_frames::texturedColour(size, 3);
  for (const auto& c : cases) {
    image_pool pool;
    pool.setFrame(kIndex, old_grey.clone(), old_colour.clone());
    const cv::Mat grey = pool.getGrey(kIndex);
    const cv::Mat colour = pool.getImage(kIndex);
    EXPECT_NE(refusal([&] { pool.setFrame(kIndex, c.grey, c.colour); }), "") << c.name;
    EXPECT_EQ(pool.getGrey(kIndex).data, grey.data) << c.name;
    EXPECT_EQ(pool.getImage(kIndex).data, colour.data) << c.name;
    EXPECT_TRUE(sameBytes(grey, old_grey) && sameBytes(colour, old_colour)) << c.name;
    EXPECT_NE(refusal([&] { pool.setFrame(kIndex + 1, c.grey, c.colour); }), "") << c.name;
    EXPECT_EQ(pool.getCount(), 1) << c.name;
  }
}

}  // namespace
