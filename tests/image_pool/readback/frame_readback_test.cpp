#include "frame_readback.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "image_pool.h"
#include "memory_sink.h"
#include "refusal.h"
#include "test_frames.h"

namespace {

using vistaloom::FrameImage;
using vistaloom::Framing;
using vistaloom::Rotation;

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

// What a framed read must write: OpenCV on a copy of the region, converted, turned, then mirrored,
// each row `row_stride` bytes apart in a buffer of `kUntouched` bytes.
std::vector<std::uint8_t> expectedFramedRgba(const cv::Mat& colour, cv::Rect region, int degrees,
                                             bool mirrored, std::size_t row_stride,
                                             std::size_t size) {
  cv::Mat rgba, shown;
  cv::cvtColor(colour(region).clone(), rgba, cv::COLOR_BGR2RGBA);
  if (degrees == 0) {
    shown = rgba;
  } else {
    cv::rotate(rgba, shown,
               degrees == 90    ? cv::ROTATE_90_CLOCKWISE
               : degrees == 180 ? cv::ROTATE_180
                                : cv::ROTATE_90_COUNTERCLOCKWISE);
  }
  if (mirrored) cv::flip(shown, shown, 1);
  std::vector<std::uint8_t> expected(size, kUntouched);
  for (int y = 0; y < shown.rows; ++y) {
    std::copy(shown.ptr(y), shown.ptr(y) + 4 * shown.cols, expected.begin() + y * row_stride);
  }
  return expected;
}

// Regions of a frame large enough that the read into a ByteSink goes through many tiles of its
// stage: bands of whole rows (300x200), rows of a thin wide region, which a quarter turn makes
// columns (1000x40), and rows longer than the stage holds (4500x2); odd and one-pixel-thin ones,
// and the whole frame. Each with every turn, mirrored or not, padded rows, into memory and into a
// sink.
TEST(FramedRgbaReadTest, MatchesOpenCvOnACopyOfTheRegionAndLeavesPaddingAlone) {
  const struct {
    const char* name;
    cv::Size frame;
    cv::Rect region;  // empty: the whole frame
  } cases[] = {
      {"300x200 inside", {1010, 230}, {7, 13, 300, 200}},
      {"1000x40 at the bottom", {1010, 230}, {3, 190, 1000, 40}},
      {"odd, 33x65", {1010, 230}, {101, 37, 33, 65}},
      {"the last column", {1010, 230}, {1009, 0, 1, 230}},
      {"the last row", {1010, 230}, {0, 229, 1010, 1}},
      {"the whole frame", {1010, 230}, {}},
      {"4500x2, longer rows than the stage", {4600, 6}, {50, 3, 4500, 2}},
  };
  constexpr int kPadding = 12;
  for (const auto& c : cases) {
    const cv::Mat colour = test_frames::texturedColour(c.frame, 29);
    image_pool pool;
    pool.addImage(0, colour);
    const cv::Rect region = c.region.empty() ? cv::Rect(cv::Point(0, 0), c.frame) : c.region;
    for (const int degrees : {0, 90, 180, 270}) {
      for (const bool mirrored : {false, true}) {
        const std::string name = std::string(c.name) + ", " + std::to_string(degrees) + " degrees" +
                                 (mirrored ? ", mirrored" : "");
        const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
        const cv::Size shown = vistaloom::rotatedSize(region.size(), rotation);
        const std::size_t stride = 4 * static_cast<std::size_t>(shown.width) + kPadding;
        const std::size_t bytes = stride * (shown.height - 1) + 4 * shown.width;
        const auto read = vistaloom::prepareRgbaRead(pool, 0, Framing{c.region, rotation, mirrored},
                                                     static_cast<std::int64_t>(stride), bytes);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->bytes(), bytes) << name;
        // A guard after the last row.
        const std::vector<std::uint8_t> expected =
            expectedFramedRgba(colour, region, degrees, mirrored, stride, bytes + 16);

        std::vector<std::uint8_t> memory(bytes + 16, kUntouched);
        read->writeTo(memory.data());
        EXPECT_EQ(memory, expected) << name << ", into memory";

        std::vector<std::uint8_t> sunk(bytes + 16, kUntouched);
        read->writeTo(test_frames::MemorySink(sunk));
        EXPECT_EQ(sunk, expected) << name << ", into a sink";
      }
    }
  }
}

TEST(FramedRgbaReadTest, RegionsOutsideTheFrameAreRefusedForAFrameThatIsThere) {
  image_pool pool;
  pool.addImage(0, test_frames::texturedColour({64, 48}));
  const Framing outside{cv::Rect(60, 0, 5, 10), Rotation::quarter, true};
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, outside, 1000, 100000); }),
            "Framing crop (x 60, y 0, 5x10) does not lie inside the 64x48 frame");
  const Framing overflowing{cv::Rect(INT_MAX, 0, 1, 1), Rotation::none, false};
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, overflowing, 1000, 100000); }),
            "Framing crop (x 2147483647, y 0, 1x1) does not lie inside the 64x48 frame");
  EXPECT_FALSE(vistaloom::prepareRgbaRead(pool, 9, outside, 1000, 100000));
}

// The checks of the row stride and the room are those of the shown picture: the region turned.
TEST(FramedRgbaReadTest, StrideAndRoomAreCheckedForTheShownRegion) {
  image_pool pool;
  pool.addImage(0, test_frames::texturedColour({64, 48}));
  // A 5x3 region turned by a quarter is 3 pixels wide and 5 rows high: (5 - 1) * 12 + 12 bytes.
  const Framing framing{cv::Rect(10, 20, 5, 3), Rotation::threeQuarters, true};
  EXPECT_EQ(vistaloom::prepareRgbaRead(pool, 0, framing, 12, 60)->bytes(), 60u);
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, framing, 11, 1000); }),
            "row stride must be at least 4 x 3 = 12 bytes for the 3x5 image, got 11");
  EXPECT_EQ(refusal([&] { vistaloom::prepareRgbaRead(pool, 0, framing, 12, 59); }),
            "destination has room for 59 bytes, the 3x5 RGBA image with rows 12 bytes apart "
            "needs 60");
}

}  // namespace

// A YUV frame whose colour image was never made is read from its samples in one pass; the bytes
// are those of the colour image's read, for each range, over the same regions, turns and
// destinations as above.
TEST(FramedRgbaReadTest, YuvFrameReadFromItsSamplesGivesTheColourImagesBytes) {
  const struct {
    const char* name;
    cv::Size frame;
    cv::Rect region;  // empty: the whole frame
  } cases[] = {
      {"300x200 inside", {1010, 230}, {8, 14, 300, 200}},
      {"odd, 33x65 at odd x and y", {1010, 230}, {101, 37, 33, 65}},
      {"even 34x66 at odd x and y", {1010, 230}, {101, 37, 34, 66}},
      {"the last column", {1010, 230}, {1009, 0, 1, 230}},
      {"the last row", {1010, 230}, {0, 229, 1010, 1}},
      {"the whole frame", {1010, 230}, {}},
      {"4500x2, longer rows than the stage", {4600, 6}, {50, 3, 4500, 2}},
      {"640x480, split over threads", {640, 480}, {}},
  };
  constexpr int kPadding = 12;
  for (const vistaloom::YuvRange range : {vistaloom::YuvRange::full, vistaloom::YuvRange::studio}) {
    for (const auto& c : cases) {
      const cv::Mat nv21 = test_frames::noiseNv21(c.frame, 31);
      image_pool samples_only;
      samples_only.addYUVMat(0, nv21, range);
      image_pool converted;
      converted.addYUVMat(0, nv21, range);
      ASSERT_FALSE(converted.getImage(0).empty());
      const cv::Mat colour = test_frames::bgrOfNv21(nv21, range);
      const cv::Rect region = c.region.empty() ? cv::Rect(cv::Point(0, 0), c.frame) : c.region;
      for (const int degrees : {0, 90, 180, 270}) {
        for (const bool mirrored : {false, true}) {
          const std::string name =
              std::string(range == vistaloom::YuvRange::full ? "full, " : "studio, ") + c.name +
              ", " + std::to_string(degrees) + " degrees" + (mirrored ? ", mirrored" : "");
          const Rotation rotation = vistaloom::rotationFromDegrees(degrees);
          const cv::Size shown = vistaloom::rotatedSize(region.size(), rotation);
          const std::size_t stride = 4 * static_cast<std::size_t>(shown.width) + kPadding;
          const std::size_t bytes = stride * (shown.height - 1) + 4 * shown.width;
          const Framing framing{c.region, rotation, mirrored};
          const std::vector<std::uint8_t> expected =
              expectedFramedRgba(colour, region, degrees, mirrored, stride, bytes + 16);
          for (image_pool* pool : {&samples_only, &converted}) {
            const std::string from = pool == &samples_only ? ", from the samples" : ", from BGR";
            const auto read = vistaloom::prepareRgbaRead(*pool, 0, framing,
                                                         static_cast<std::int64_t>(stride), bytes);
            ASSERT_TRUE(read) << name;
            std::vector<std::uint8_t> memory(bytes + 16, kUntouched);
            read->writeTo(memory.data());
            EXPECT_EQ(memory, expected) << name << from << ", into memory";
            std::vector<std::uint8_t> sunk(bytes + 16, kUntouched);
            read->writeTo(test_frames::MemorySink(sunk));
            EXPECT_EQ(sunk, expected) << name << from << ", into a sink";
          }
        }
      }
      // Reading made no colour image: the frame's first getImage still converts.
      EXPECT_TRUE(test_frames::sameBytes(samples_only.getImage(0), colour)) << c.name;
    }
  }
}

// The planes a camera hands over, in each layout it uses, read in one pass to the same bytes.
TEST(FramedRgbaReadTest, YuvFrameReadFromItsSamplesIsTheSameForEveryPlaneLayout) {
  const cv::Size size(96, 64);
  const cv::Mat nv21 = test_frames::noiseNv21(size, 41);
  const cv::Mat y = nv21.rowRange(0, size.height);
  cv::Mat vu = nv21.rowRange(size.height, nv21.rows).reshape(2);
  std::vector<cv::Mat> chroma;
  cv::split(vu, chroma);  // V, U
  const int padded = size.width + 32;
  // Y and the two interleaved orders in rows `padded` bytes apart; planar U and V in rows half as
  // far apart, each its own buffer.
  std::vector<std::uint8_t> y_rows(padded * size.height), nv12(padded * size.height / 2),
      nv21_rows(padded * size.height / 2), u_rows(padded / 2 * size.height / 2),
      v_rows(padded / 2 * size.height / 2);
  for (int r = 0; r < size.height; ++r)
    std::copy(y.ptr(r), y.ptr(r) + size.width, &y_rows[r * padded]);
  for (int r = 0; r < size.height / 2; ++r) {
    for (int c = 0; c < size.width / 2; ++c) {
      const std::uint8_t v = chroma[0].at<std::uint8_t>(r, c);
      const std::uint8_t u = chroma[1].at<std::uint8_t>(r, c);
      nv12[r * padded + 2 * c] = u;
      nv12[r * padded + 2 * c + 1] = v;
      nv21_rows[r * padded + 2 * c] = v;
      nv21_rows[r * padded + 2 * c + 1] = u;
      u_rows[r * padded / 2 + c] = u;
      v_rows[r * padded / 2 + c] = v;
    }
  }
  using vistaloom::Plane;
  const Plane y_plane{y_rows.data(), y_rows.size(), padded, 1};
  const std::size_t interleaved = nv12.size() - 1;
  const struct {
    const char* name;
    vistaloom::Yuv420Planes planes;
  } layouts[] = {
      {"planar",
       {y_plane,
        {u_rows.data(), u_rows.size(), padded / 2, 1},
        {v_rows.data(), v_rows.size(), padded / 2, 1}}},
      {"interleaved U first",
       {y_plane, {nv12.data(), interleaved, padded, 2}, {nv12.data() + 1, interleaved, padded, 2}}},
      {"interleaved V first",
       {y_plane,
        {nv21_rows.data() + 1, interleaved, padded, 2},
        {nv21_rows.data(), interleaved, padded, 2}}},
  };
  const Framing framing{cv::Rect(5, 3, 61, 47), Rotation::quarter, true};
  const cv::Size shown = vistaloom::rotatedSize(framing.region.size(), framing.rotation);
  const std::size_t stride = 4 * static_cast<std::size_t>(shown.width);
  const std::size_t bytes = stride * shown.height;
  for (const vistaloom::YuvRange range : {vistaloom::YuvRange::full, vistaloom::YuvRange::studio}) {
    const std::vector<std::uint8_t> expected = expectedFramedRgba(
        test_frames::bgrOfNv21(nv21, range), framing.region, 90, true, stride, bytes);
    for (const auto& layout : layouts) {
      image_pool pool;
      pool.addYuv420(0, size.width, size.height, layout.planes, range);
      const auto read =
          vistaloom::prepareRgbaRead(pool, 0, framing, static_cast<std::int64_t>(stride), bytes);
      ASSERT_TRUE(read) << layout.name;
      std::vector<std::uint8_t> memory(bytes, kUntouched);
      read->writeTo(memory.data());
      EXPECT_EQ(memory, expected) << layout.name;
    }
  }
}
