#include "frame_readback.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "image_pool.h"
#include "refusal.h"
#include "test_frames.h"

namespace {

using vistaloom::FrameImage;

constexpr std::uint8_t kUntouched = 0xA5;

std::vector<std::uint8_t> packed(const cv::Mat& view) {
  const cv::Mat copy = view.clone();
  return std::vector<std::uint8_t>(copy.data, copy.data + copy.total() * copy.elemSize());
}

using test_support::refusal;

class FrameReadbackTest : public ::testing::Test {
 protected:
  FrameReadbackTest() { pool.addImage(0, test_frames::texturedColour({6, 4})); }

  image_pool pool;
};

TEST_F(FrameReadbackTest, PackedReadsCopyTheViewsRowsBackToBack) {
  // A region of a larger image as the frame's views: rows that are not contiguous in memory.
  const cv::Mat colour = test_frames::texturedColour({9, 7});
  const cv::Mat grey = test_frames::texturedGrey({9, 7});
  pool.setFrame(1, grey(cv::Rect(1, 2, 5, 3)), colour(cv::Rect(2, 1, 5, 3)));

  for (const FrameImage image : {FrameImage::grey, FrameImage::colour}) {
    const cv::Mat view = image == FrameImage::grey ? pool.getGrey(1) : pool.getImage(1);
    const auto read = vistaloom::preparePackedRead(pool, 1, image, 1000);
    ASSERT_TRUE(read);
    std::vector<std::uint8_t> dst(read->bytes() + 8, kUntouched);
    read->writeTo(dst.data());
    std::vector<std::uint8_t> expected = packed(view);
    EXPECT_EQ(read->bytes(), expected.size());
    expected.resize(dst.size(), kUntouched);
    EXPECT_EQ(dst, expected);
  }
}

TEST_F(FrameReadbackTest, MissingFrameReadsAsNothingButABadRotationIsStillReported) {
  EXPECT_FALSE(vistaloom::preparePackedRead(pool, 9, FrameImage::grey, 0));
  EXPECT_FALSE(vistaloom::preparePackedRead(pool, 9, FrameImage::colour, 0));
  EXPECT_FALSE(vistaloom::prepareRgbaRead(pool, 9, 90, 0, 0));
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 9, 45, 0, 0); }),
            "rotation must be 0, 90, 180 or 270 degrees, got 45");
}

// The 6x4 frame: 24 grey bytes, 72 colour bytes; as RGBA turned by 90, 4 pixels wide and 6 rows
// high, so (6 - 1) * stride + 16 bytes.
TEST_F(FrameReadbackTest, DestinationsThatJustFitAreAcceptedOneByteLessIsNot) {
  EXPECT_EQ(vistaloom::preparePackedRead(pool, 0, FrameImage::grey, 24)->bytes(), 24u);
  EXPECT_EQ(vistaloom::preparePackedRead(pool, 0, FrameImage::colour, 72)->bytes(), 72u);
  EXPECT_EQ(vistaloom::prepareRgbaRead(pool, 0, 90, 20, 5 * 20 + 16)->bytes(), 116u);
  EXPECT_EQ(vistaloom::prepareRgbaRead(pool, 0, 0, 24, 3 * 24 + 24)->bytes(), 96u);

  EXPECT_EQ(refusal([&] { vistaloom::preparePackedRead(pool, 0, FrameImage::grey, 23); }),
            "destination has room for 23 bytes, the 6x4 grey image needs 24");
  EXPECT_EQ(refusal([&] { vistaloom::preparePackedRead(pool, 0, FrameImage::colour, 71); }),
            "destination has room for 71 bytes, the 6x4 colour image needs 72");
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, 90, 20, 115); }),
            "destination has room for 115 bytes, the 4x6 RGBA image with rows 20 bytes apart "
            "needs 116");
}

TEST_F(FrameReadbackTest, RowStrideBelowTheTurnedRowIsRefused) {
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, 270, 15, 1000); }),
            "row stride must be at least 4 x 4 = 16 bytes for the 4x6 image, got 15");
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, 180, 23, 1000); }),
            "row stride must be at least 4 x 6 = 24 bytes for the 6x4 image, got 23");
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, 0, -24, 1000); }),
            "row stride must be at least 4 x 6 = 24 bytes for the 6x4 image, got -24");
}

// A read holds its own reference on the pixels: removing the frame meanwhile frees nothing.
TEST_F(FrameReadbackTest, FrameRemovedAfterPreparingIsStillReadWhole) {
  const std::vector<std::uint8_t> expected = packed(pool.getImage(0));
  const auto read = vistaloom::preparePackedRead(pool, 0, FrameImage::colour, 72);
  pool.removeFrame(0);
  std::vector<std::uint8_t> dst(72);
  read->writeTo(dst.data());
  EXPECT_EQ(dst, expected);
}

}  // namespace
