// A frame that arrives as YUV converts its colour image when something first asks for it, once,
// and a frame used only through its grey image never converts. The pool's probe point before each
// conversion counts them (probe_points.h), and holds one to let a second request meet it.
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "probe_points.h"
#include "test_frames.h"

namespace {

using probe_points::ProbePoint;
using test_frames::sameBytes;

const cv::Size kSize(64, 48);

cv::Mat randomNv21(unsigned seed) { return test_frames::noiseNv21(kSize, seed); }

// Conversions made while `use` runs.
template <class Use>
std::uint64_t conversionsDuring(Use&& use) {
  const std::uint64_t before = probe_points::count(ProbePoint::colourConverting);
  use();
  return probe_points::count(ProbePoint::colourConverting) - before;
}

TEST(ColourOnDemandTest, GreyOnlyUseNeverConverts) {
  image_pool pool;
  const cv::Mat nv21 = randomNv21(1);
  EXPECT_EQ(conversionsDuring([&] {
              pool.addYUVMat(0, nv21);
              EXPECT_TRUE(sameBytes(pool.getGrey(0), nv21.rowRange(0, kSize.height)));
              const auto read =
                  vistaloom::preparePackedRead(pool, 0, vistaloom::FrameImage::grey, INT64_MAX);
              std::vector<std::uint8_t> grey(read->bytes());
              read->writeTo(grey.data());
              EXPECT_FALSE(pool.getYUV(0).empty());
              EXPECT_EQ(pool.getCount(), 1);
              Processor processor;
              std::vector<cv::Vec4i> segments;
              std::vector<cv::Vec3f> circles;
              EXPECT_TRUE(processor.findLines(0, &pool, 90, segments));
              EXPECT_TRUE(processor.findCircles(0, &pool, 0, circles));
              pool.addYUVMat(0, randomNv21(2));
              EXPECT_FALSE(pool.getGrey(0).empty());
            }),
            0u);
}

TEST(ColourOnDemandTest, EveryColourRequestAfterAnIntakeSharesOneConversion) {
  image_pool pool;
  const cv::Mat nv21 = randomNv21(3);
  pool.addYUVMat(0, nv21);
  const auto requests = [&] {
    EXPECT_TRUE(sameBytes(pool.getImage(0), test_frames::bgrOfNv21(nv21)));
    EXPECT_TRUE(sameBytes(pool.getImage(0), test_frames::bgrOfNv21(nv21)));
    const auto colour =
        vistaloom::preparePackedRead(pool, 0, vistaloom::FrameImage::colour, INT64_MAX);
    std::vector<std::uint8_t> bytes(colour->bytes());
    colour->writeTo(bytes.data());
    const auto rgba = vistaloom::prepareRgbaRead(pool, 0, 90, 4 * kSize.height, INT64_MAX);
    std::vector<std::uint8_t> turned(rgba->bytes());
    rgba->writeTo(turned.data());
    Processor processor;
    processor.processImage(0, &pool, vistaloom::DETECT_HOUGH_LINES);
  };
  EXPECT_EQ(conversionsDuring(requests), 1u);

  const cv::Mat next = randomNv21(4);
  pool.addYUVMat(0, next);  // in place: nothing views the frame
  EXPECT_EQ(conversionsDuring([&] {
              EXPECT_TRUE(sameBytes(pool.getImage(0), test_frames::bgrOfNv21(next)));
              EXPECT_TRUE(sameBytes(pool.getImage(0), test_frames::bgrOfNv21(next)));
            }),
            1u);
}

TEST(ColourOnDemandTest, TwoFirstRequestsAtOnceConvertOnceAndSeeTheSameImage) {
  image_pool pool;
  const cv::Mat nv21 = randomNv21(5);
  pool.addYUVMat(0, nv21);
  const std::uint64_t before = probe_points::count(ProbePoint::colourConverting);
  cv::Mat first, second;
  {
    probe_points::Hold hold(ProbePoint::colourConverting, 0);
    std::thread converting([&] { first = pool.getImage(0); });
    ASSERT_TRUE(hold.reached());
    // The second request comes while the first is converting; it waits for it, converts nothing.
    std::thread waiting([&] { second = pool.getImage(0); });
    hold.release();
    converting.join();
    waiting.join();
  }
  EXPECT_EQ(probe_points::count(ProbePoint::colourConverting) - before, 1u);
  EXPECT_EQ(first.data, second.data);
  EXPECT_TRUE(sameBytes(first, test_frames::bgrOfNv21(nv21)));
}

TEST(ColourOnDemandTest, AHeldColourViewIsNeverWrittenUnder) {
  image_pool pool;
  pool.addYUVMat(0, randomNv21(6));
  const cv::Mat held = pool.getImage(0);
  const cv::Mat as_it_was = held.clone();
  const cv::Mat next = randomNv21(7);
  pool.addYUVMat(0, next);
  EXPECT_TRUE(sameBytes(pool.getImage(0), test_frames::bgrOfNv21(next)));
  EXPECT_NE(pool.getImage(0).data, held.data);
  EXPECT_TRUE(sameBytes(held, as_it_was));
}

}  // namespace
