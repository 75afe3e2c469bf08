#include "image_pool.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "test_frames.h"

namespace {

using test_frames::sameBytes;

cv::Mat randomNV21(int width, int height) {
  cv::Mat nv21(height / 2 * 3, width, CV_8UC1);
  cv::randu(nv21, 0, 256);
  return nv21;
}

TEST(ImagePoolTest, NV21FrameGreyIsItsYPlaneAndColourIsConvertedOnce) {
  image_pool pool;
  const cv::Mat nv21 = randomNV21(64, 48);
  pool.addYUVMat(1, nv21);

  const cv::Mat grey = pool.getGrey(1);
  const cv::Mat colour = pool.getImage(1);
  const cv::Mat expected_colour = test_frames::bgrOfNv21(nv21);
  EXPECT_EQ(grey.type(), CV_8UC1);
  EXPECT_TRUE(sameBytes(grey, nv21.rowRange(0, 48)));
  EXPECT_EQ(grey.data, pool.getYUV(1).data) << "grey must be a header over the stored Y plane";
  EXPECT_TRUE(sameBytes(colour, expected_colour));
  EXPECT_NE(grey.data, nv21.data) << "the caller's buffer must have been copied";
}

TEST(ImagePoolTest, BgrFrameIsCopiedAndGreyDerived) {
  image_pool pool;
  cv::Mat bgr(30, 40, CV_8UC3);
  cv::randu(bgr, 0, 256);
  pool.addImage(2, bgr);

  cv::Mat expected_grey;
  cv::cvtColor(bgr, expected_grey, cv::COLOR_BGR2GRAY);
  EXPECT_TRUE(sameBytes(pool.getImage(2), bgr));
  EXPECT_NE(pool.getImage(2).data, bgr.data);
  EXPECT_TRUE(sameBytes(pool.getGrey(2), expected_grey));
  EXPECT_TRUE(pool.getYUV(2).empty());
}

TEST(ImagePoolTest, ViewsShareThePoolsBuffers) {
  image_pool pool;
  pool.addYUVMat(0, randomNV21(16, 8));
  pool.getGrey(0).setTo(9);
  pool.getImage(0).setTo(cv::Scalar(1, 2, 3));
  EXPECT_EQ(cv::countNonZero(pool.getGrey(0) != 9), 0);
  EXPECT_EQ(pool.getImage(0).at<cv::Vec3b>(7, 15), cv::Vec3b(1, 2, 3));
}

TEST(ImagePoolTest, MissingIndexIsEmptyAndNeverInserted) {
  image_pool pool;
  pool.addYUVMat(0, randomNV21(16, 8));
  EXPECT_TRUE(pool.getGrey(5).empty());
  EXPECT_TRUE(pool.getImage(5).empty());
  EXPECT_TRUE(pool.getYUV(5).empty());
  EXPECT_EQ(pool.getCount(), 1);
}

TEST(ImagePoolTest, RemovedFrameStaysAliveWhileViewed) {
  image_pool pool;
  pool.addYUVMat(4, randomNV21(16, 8));
  cv::Mat held = pool.getImage(4);
  const cv::Mat copy = held.clone();
  pool.removeFrame(4);
  EXPECT_TRUE(pool.getImage(4).empty());
  EXPECT_EQ(pool.getCount(), 0);
  EXPECT_TRUE(sameBytes(held, copy));
}

TEST(ImagePoolTest, RejectsBuffersThatAreNotFrames) {
  image_pool pool;
  EXPECT_THROW(pool.addYUVMat(0, cv::Mat(10, 16, CV_8UC1)), cv::Exception);  // not h * 3 / 2 rows
  EXPECT_THROW(pool.addYUVMat(0, cv::Mat(12, 16, CV_8UC3)), cv::Exception);
  EXPECT_THROW(pool.addImage(0, cv::Mat(12, 16, CV_8UC1)), cv::Exception);
  EXPECT_EQ(pool.getCount(), 0);
}

}  // namespace
