// Reading a frame into the caller's memory must not touch the heap: counted with the benchmarks'
// allocator replacements, which see every malloc and operator new in the process.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core/utility.hpp>

#include "alloc_counter.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "memory_sink.h"
#include "test_frames.h"

namespace {

using vistaloom::FrameImage;

TEST(ReadbackAllocationTest, EveryReadAllocatesNothing) {
  ASSERT_TRUE(alloc_counter::active()) << "the allocator replacements are not in use";
  image_pool pool;
  pool.addImage(0, test_frames::texturedColour({64, 48}));
  // YUV frames whose colour image is never made: their RGBA is read from the samples.
  const cv::Mat nv21 = test_frames::noiseNv21({64, 48}, 3);
  pool.addYUVMat(1, nv21, vistaloom::YuvRange::full);
  pool.addYUVMat(2, nv21, vistaloom::YuvRange::studio);
  // Room for every turn: at most 64 rows of 64 pixels, 4 bytes of padding after each.
  constexpr int kStride = 4 * 64 + 4;
  std::vector<std::uint8_t> dst(64 * kStride);
  const std::int64_t room = static_cast<std::int64_t>(dst.size());

  const auto before = alloc_counter::now();
  for (int round = 0; round < 10; ++round) {
    vistaloom::preparePackedRead(pool, 0, FrameImage::grey, room)->writeTo(dst.data());
    vistaloom::preparePackedRead(pool, 0, FrameImage::colour, room)->writeTo(dst.data());
    for (int degrees : {0, 90, 180, 270}) {
      vistaloom::prepareRgbaRead(pool, 0, degrees, kStride, room)->writeTo(dst.data());
    }
    EXPECT_FALSE(vistaloom::prepareRgbaRead(pool, 5, 90, 0, 0));
    for (int index : {1, 2}) {
      for (const vistaloom::Framing& framing :
           {vistaloom::Framing::whole(vistaloom::Rotation::none),
            vistaloom::Framing{cv::Rect(3, 5, 41, 27), vistaloom::Rotation::quarter, true},
            vistaloom::Framing{cv::Rect(2, 4, 40, 30), vistaloom::Rotation::half, false}}) {
        const auto read = vistaloom::prepareRgbaRead(pool, index, framing, kStride, room);
        read->writeTo(dst.data());
        read->writeTo(test_frames::MemorySink(dst));
      }
    }
  }
  const auto spent = alloc_counter::now() - before;

  EXPECT_EQ(spent.c_allocs, 0u);
  EXPECT_EQ(spent.new_allocs, 0u);
}

// With OpenCV on four threads a frame this size is turned (or, for a YUV frame, converted and
// turned) in stripes on OpenCV's pool. Its worker
// threads may allocate for themselves when they first join in, which can happen several calls
// after the pool starts on a busy machine, but handing out stripes allocates nothing: some round of
// reads must come out at zero, which no read that allocated each time could.
TEST(ReadbackAllocationTest, TurnsSplitAcrossOpenCvThreadsAllocateNothing) {
  ASSERT_TRUE(alloc_counter::active()) << "the allocator replacements are not in use";
  const int threads_before = cv::getNumThreads();
  cv::setNumThreads(4);
  image_pool pool;
  pool.addImage(0, test_frames::texturedColour({640, 480}));
  pool.addYUVMat(1, test_frames::noiseNv21({640, 480}, 3));
  constexpr int kStride = 4 * 640;
  std::vector<std::uint8_t> dst(640 * kStride);
  const std::int64_t room = static_cast<std::int64_t>(dst.size());

  alloc_counter::Counts spent;
  for (int round = 0; round < 50; ++round) {
    const auto before = alloc_counter::now();
    for (int index : {0, 1}) {
      for (int degrees : {0, 90, 180, 270}) {
        vistaloom::prepareRgbaRead(pool, index, degrees, kStride, room)->writeTo(dst.data());
      }
    }
    spent = alloc_counter::now() - before;
    if (spent.total() == 0) break;
  }
  cv::setNumThreads(threads_before);

  EXPECT_EQ(spent.c_allocs, 0u);
  EXPECT_EQ(spent.new_allocs, 0u);
}

}  // namespace
