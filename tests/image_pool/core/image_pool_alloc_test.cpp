// How many image-sized blocks each intake allocates, counted by the benchmarks' allocation counter
// linked into this test: for a new frame its NV21 buffer, whose colour image comes with the first
// getImage, or its grey and colour images; none when the same size arrives again under the same
// index and nobody else views the frame, nor for the colour image it then converts into.
#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "alloc_counter.h"
#include "image_pool.h"

namespace {

using vistaloom::Plane;
using vistaloom::Yuv420Planes;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Sources {
  cv::Mat nv21{kHeight / 2 * 3, kWidth, CV_8UC1, cv::Scalar(90)};
  cv::Mat bgr{kHeight, kWidth, CV_8UC3, cv::Scalar(10, 20, 30)};
  cv::Mat rgba{kHeight, kWidth, CV_8UC4, cv::Scalar(10, 20, 30, 255)};
  cv::Mat u{kHeight / 2, kWidth / 2, CV_8UC1, cv::Scalar(100)};
  cv::Mat v{kHeight / 2, kWidth / 2, CV_8UC1, cv::Scalar(160)};
};

enum class Intake { nv21, planar, bgr, rgba };

void PrintTo(Intake intake, std::ostream* out) {
  switch (intake) {
    case Intake::nv21:
      *out << "nv21";
      return;
    case Intake::planar:
      *out << "planar";
      return;
    case Intake::bgr:
      *out << "bgr";
      return;
    case Intake::rgba:
      *out << "rgba";
      return;
  }
}

// The image buffers a new frame allocates at intake.
std::uint64_t newFrameBuffers(Intake intake) {
  return intake == Intake::nv21 || intake == Intake::planar ? 1 : 2;
}

void add(image_pool& pool, int index, Intake intake, const Sources& s) {
  switch (intake) {
    case Intake::nv21:
      pool.addYUVMat(index, s.nv21);
      break;
    case Intake::planar: {
      Yuv420Planes planes;
      planes.y = Plane{s.nv21.data, s.nv21.total(), kWidth, 1};
      planes.u = Plane{s.u.data, s.u.total(), kWidth / 2, 1};
      planes.v = Plane{s.v.data, s.v.total(), kWidth / 2, 1};
      pool.addYuv420(index, kWidth, kHeight, planes);
      break;
    }
    case Intake::bgr:
      pool.addImage(index, s.bgr);
      break;
    case Intake::rgba:
      pool.addRgba(index, kWidth, kHeight, Plane{s.rgba.data, s.rgba.total() * 4, kWidth * 4, 4});
      break;
  }
}

class IntakeAllocationTest : public ::testing::TestWithParam<Intake> {
 protected:
  void SetUp() override { ASSERT_TRUE(alloc_counter::active()); }
  const Sources sources_;
};

TEST_P(IntakeAllocationTest, SteadyStateAllocatesNoImage) {
  image_pool pool;
  const alloc_counter::Counts before = alloc_counter::now();
  add(pool, 0, GetParam(), sources_);
  const alloc_counter::Counts first = alloc_counter::now() - before;
  EXPECT_EQ(first.large, newFrameBuffers(GetParam()));
  const alloc_counter::Counts first_colour_start = alloc_counter::now();
  pool.getImage(0);
  const alloc_counter::Counts first_colour = alloc_counter::now() - first_colour_start;
  EXPECT_EQ(first_colour.large, 2 - newFrameBuffers(GetParam()));

  const alloc_counter::Counts steady_start = alloc_counter::now();
  for (int i = 1; i < 30; ++i) {
    add(pool, 0, GetParam(), sources_);
    pool.getImage(0);
  }
  const alloc_counter::Counts steady = alloc_counter::now() - steady_start;
  EXPECT_EQ(steady.large, 0u) << steady.bytes << " bytes in " << steady.total() << " blocks";
}

TEST_P(IntakeAllocationTest, HeldViewOrOtherSizeGetsAFreshFrame) {
  image_pool pool;
  add(pool, 0, GetParam(), sources_);
  alloc_counter::Counts before = alloc_counter::now();
  {
    const cv::Mat held = pool.getGrey(0);
    add(pool, 0, GetParam(), sources_);
  }
  EXPECT_EQ((alloc_counter::now() - before).large, newFrameBuffers(GetParam()))
      << "a viewed frame was written in place";

  pool.addImage(1, sources_.bgr(cv::Rect(0, 0, kWidth / 2, kHeight)));
  pool.addYUVMat(2, sources_.nv21(cv::Rect(0, 0, kWidth, kHeight / 4 * 3)));
  before = alloc_counter::now();
  add(pool, 1, GetParam(), sources_);
  add(pool, 2, GetParam(), sources_);
  EXPECT_EQ((alloc_counter::now() - before).large, 2 * newFrameBuffers(GetParam()))
      << "a frame of another size was reused";
}

INSTANTIATE_TEST_SUITE_P(Intakes, IntakeAllocationTest,
                         ::testing::Values(Intake::nv21, Intake::planar, Intake::bgr, Intake::rgba),
                         ::testing::PrintToStringParamName());

}  // namespace
