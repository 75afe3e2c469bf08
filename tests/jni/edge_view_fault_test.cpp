// The edge view under allocation failure: whichever allocation of the call fails, the frame is
// either processed whole or left exactly as it was. Canny writes the grey view in place, so this is
// what shows that it does so only after its last allocation. Also counts the call's allocations
// against the plain OpenCV sequence, which makes one temporary frame more.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "failing_allocator.h"
#include "frame_layouts.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "test_frames.h"

namespace {

using test_frames::Layout;
using test_frames::PooledFrame;
using test_frames::sameBytes;

const cv::Size kSize(160, 120);

// One frame in its own buffers, the grey view either separate or lying inside the colour buffer.
class Frame : public PooledFrame {
 public:
  explicit Frame(bool grey_inside_colour) : Frame(lay(grey_inside_colour)) {}

 private:
  explicit Frame(const test_frames::FrameMemory& memory)
      : PooledFrame(memory.grey, memory.colour, Storage::shared) {}

  static test_frames::FrameMemory lay(bool grey_inside_colour) {
    return test_frames::lay(grey_inside_colour ? Layout::kGreyInsideColour : Layout::kContinuous,
                            test_frames::texturedGrey(kSize), test_frames::texturedColour(kSize));
  }
};

class EdgeViewFault : public ::testing::TestWithParam<bool> {
 protected:
  // Deterministic allocation order: OpenCV's workers would allocate on other threads, in an order
  // of their own.
  void SetUp() override {
    threads_ = cv::getNumThreads();
    cv::setNumThreads(1);
  }
  void TearDown() override { cv::setNumThreads(threads_); }

  int threads_ = 0;
};

TEST_P(EdgeViewFault, EveryFailedAllocationLeavesTheFrameUntouched) {
  Frame frame(GetParam());
  cv::Mat expected_grey, expected_colour;
  {
    Frame direct(GetParam());
    reference::edgeView(direct.snapshot.grey, direct.snapshot.colour);
    expected_grey = direct.grey().clone();
    expected_colour = direct.colour().clone();
  }
  Processor processor;
  // OpenCV sets up some state of its own on first use; that is not the call's to fail.
  frame.process(processor, vistaloom::DETECT_CANNY);

  int failures_that_threw = 0;
  for (std::uint64_t n = 1;; ++n) {
    frame.restore();
    bool threw = false;
    failing_allocator::arm(n);
    try {
      frame.process(processor, vistaloom::DETECT_CANNY);
    } catch (const cv::Exception&) {
      threw = true;
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    const bool fired = failing_allocator::fired();
    failing_allocator::disarm();
    if (threw) {
      ++failures_that_threw;
      EXPECT_TRUE(fired) << "allocation " << n;
      EXPECT_TRUE(frame.unchanged()) << "allocation " << n << " failed and the frame changed";
    } else {
      // Either every allocation succeeded or OpenCV recovered from the failed one: in both cases
      // the frame must be processed whole.
      EXPECT_TRUE(sameBytes(frame.grey(), expected_grey)) << "allocation " << n;
      EXPECT_TRUE(sameBytes(frame.colour(), expected_colour)) << "allocation " << n;
    }
    if (!fired) break;
  }
  EXPECT_GT(failures_that_threw, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, EdgeViewFault, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "grey_inside_colour" : "separate_buffers";
                         });

std::uint64_t allocationsOf(void (*call)(Frame&), Frame& frame) {
  frame.restore();
  call(frame);  // warm-up, as above
  frame.restore();
  failing_allocator::arm(0);
  call(frame);
  return failing_allocator::disarm();
}

// The in-place edge view makes no temporary frame: one image buffer and its reference-count block
// fewer than the plain sequence. Where the views overlap it is the plain sequence.
TEST_F(EdgeViewFault, AllocatesOneFrameLessThanThePlainSequence) {
  const auto library = [](Frame& f) {
    Processor().processImage(PooledFrame::kIndex, &f.pool, vistaloom::DETECT_CANNY);
  };
  const auto direct = [](Frame& f) { reference::edgeView(f.snapshot.grey, f.snapshot.colour); };
  Frame separate(false);
  const std::uint64_t library_allocs = allocationsOf(library, separate);
  const std::uint64_t direct_allocs = allocationsOf(direct, separate);
  EXPECT_EQ(library_allocs + 2, direct_allocs);
  Frame shared(true);
  EXPECT_EQ(allocationsOf(library, shared), allocationsOf(direct, shared));
}

}  // namespace
