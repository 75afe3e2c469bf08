#include "FrameCheck.h"

#include <gtest/gtest.h>

namespace {

using vistaloom::checkFrame;
using vistaloom::UnsupportedFrameError;

// The message is what an app developer sees in the Java exception, so it names what was expected
// and what was found.
TEST(FrameCheckTest, MessageSaysWhatWasExpectedAndFound) {
  try {
    checkFrame(5, cv::Mat(480, 640, CV_8UC1), cv::Mat(480, 640, CV_8UC4));
    FAIL() << "a four-channel colour image was accepted";
  } catch (const UnsupportedFrameError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("frame 5"), std::string::npos) << message;
    EXPECT_NE(message.find("expected a grey CV_8UC1 image and a colour CV_8UC3 image"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("found grey CV_8UC1 640x480 and colour CV_8UC4 640x480"),
              std::string::npos)
        << message;
  }
}

TEST(FrameCheckTest, AcceptsMatchingRegionViews) {
  cv::Mat grey(100, 100, CV_8UC1), colour(100, 100, CV_8UC3);
  EXPECT_NO_THROW(checkFrame(0, grey(cv::Rect(1, 2, 30, 20)), colour(cv::Rect(5, 5, 30, 20))));
}

}  // namespace
