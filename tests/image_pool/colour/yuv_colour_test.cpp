// What colours a YUV frame stands for in the pool: full range BT.601 unless the frame says it is
// studio range, against the formula written out in the test support; and the bytes themselves
// against the whole-frame conversions the pool must match.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_pool.h"
#include "nv21_packing.h"
#include "test_frames.h"
#include "yuv_reference.h"

namespace {

using test_frames::sameBytes;
using vistaloom::Plane;
using vistaloom::SourceSize;
using vistaloom::YuvRange;

struct Triple {
  int y, u, v;
};

// Every corner and the middle of each range: 0 and 255, studio's 16, 235 and 240, and 128. Studio
// frames leave out the footroom below Y 16, which OpenCV's conversion takes as black whatever the
// chroma, where the formula lets chroma lift it.
std::vector<Triple> cornerTriples(YuvRange range) {
  std::vector<Triple> triples;
  for (const int y : {0, 16, 128, 235, 255}) {
    if (range == YuvRange::studio && y < 16) continue;
    for (const int u : {0, 16, 128, 240, 255}) {
      for (const int v : {0, 16, 128, 240, 255}) triples.push_back({y, u, v});
    }
  }
  return triples;
}

// An NV21 frame two rows high with one 2x2 block per triple.
cv::Mat blocksOf(const std::vector<Triple>& triples) {
  const int width = 2 * static_cast<int>(triples.size());
  cv::Mat nv21(3, width, CV_8UC1);
  for (int i = 0; i < static_cast<int>(triples.size()); ++i) {
    for (int dx = 0; dx < 2; ++dx) {
      nv21.at<unsigned char>(0, 2 * i + dx) = static_cast<unsigned char>(triples[i].y);
      nv21.at<unsigned char>(1, 2 * i + dx) = static_cast<unsigned char>(triples[i].y);
    }
    nv21.at<unsigned char>(2, 2 * i) = static_cast<unsigned char>(triples[i].v);
    nv21.at<unsigned char>(2, 2 * i + 1) = static_cast<unsigned char>(triples[i].u);
  }
  return nv21;
}

std::string describe(const Triple& t, YuvRange range) {
  return std::string(range == YuvRange::full ? "full" : "studio") + " (Y, U, V) = (" +
         std::to_string(t.y) + ", " + std::to_string(t.u) + ", " + std::to_string(t.v) + ")";
}

class YuvRangeTest : public ::testing::TestWithParam<YuvRange> {};

TEST_P(YuvRangeTest, ColourIsTheFormulasWithinALevelAndGreyIsTheYPlane) {
  const YuvRange range = GetParam();
  const std::vector<Triple> triples = cornerTriples(range);
  const cv::Mat nv21 = blocksOf(triples);
  image_pool pool;
  pool.addYUVMat(0, nv21, range);

  EXPECT_TRUE(sameBytes(pool.getGrey(0), nv21.rowRange(0, 2)));
  const cv::Mat colour = pool.getImage(0);
  for (int i = 0; i < static_cast<int>(triples.size()); ++i) {
    const cv::Vec3b expected =
        yuv_reference::formulaBgr(triples[i].y, triples[i].u, triples[i].v, range);
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const cv::Vec3b got = colour.at<cv::Vec3b>(dy, 2 * i + dx);
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(got[c], expected[c], 1) << describe(triples[i], range) << ", channel " << c;
        }
      }
    }
  }
}

// Noise over a frame of several OpenCV stripes' size: the pool converts in parts, the reference
// in one call, and the bytes must be the same. Studio range is exactly OpenCV's own conversion.
TEST_P(YuvRangeTest, EveryIntakeGivesTheWholeFrameConversionsBytes) {
  const YuvRange range = GetParam();
  const cv::Size size(640, 480);
  const cv::Mat nv21 = test_frames::noiseNv21(size, 5);
  const cv::Mat expected = yuv_reference::bgrOfNv21(nv21, range);
  const Plane whole{nv21.data, nv21.total(), size.width, 1};

  image_pool pool;
  pool.addYUVMat(0, nv21, range);
  pool.addNV21(1, size.width, size.height, whole, SourceSize::exact, range);
  pool.addYuv420(2, size.width, size.height, vistaloom::nv21Planes(whole, size.height), range);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(sameBytes(pool.getImage(i), expected)) << "frame " << i;
    EXPECT_TRUE(sameBytes(pool.getGrey(i), nv21.rowRange(0, size.height))) << "frame " << i;
    cv::Mat converted;
    pool.convertYUVtoColor(i, converted);
    EXPECT_TRUE(sameBytes(converted, expected)) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, YuvRangeTest, ::testing::Values(YuvRange::full, YuvRange::studio),
                         [](const auto& info) {
                           return info.param == YuvRange::full ? "full" : "studio";
                         });

TEST(YuvRangeDefaultTest, FramesAreFullRangeUnlessTheySaySoAndEachFrameKeepsItsOwn) {
  const cv::Mat nv21 = test_frames::noiseNv21({64, 48}, 9);
  image_pool pool;
  pool.addYUVMat(0, nv21);
  pool.addYUVMat(1, nv21, YuvRange::studio);
  EXPECT_TRUE(sameBytes(pool.getImage(0), yuv_reference::bgrOfNv21(nv21, YuvRange::full)));
  EXPECT_TRUE(sameBytes(pool.getImage(1), yuv_reference::bgrOfNv21(nv21, YuvRange::studio)));
  // A full-range frame stored over a studio one in the same slot takes its own range.
  pool.addYUVMat(1, nv21);
  EXPECT_TRUE(sameBytes(pool.getImage(1), yuv_reference::bgrOfNv21(nv21, YuvRange::full)));
}

}  // namespace
