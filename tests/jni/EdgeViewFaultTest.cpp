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
#include "image_pool.h"
#include "test_frames.h"

namespace {

using test_frames::sameBytes;

constexpr int kIndex = 4;
const cv::Size kSize(160, 120);

void directEdgeView(cv::Mat& greyimage, cv::Mat& img) {
  cv::Mat greyimagecanny;
  cv::Canny(greyimage, greyimagecanny, 10, 100, 3, false);
  cv::cvtColor(greyimagecanny, img, cv::COLOR_GRAY2BGR, 0);
  greyimagecanny.copyTo(greyimage);
}

// One frame in its own buffers, the grey view either separate or lying inside the colour buffer.
struct Frame {
  explicit Frame(bool grey_inside_colour) {
    colour = test_frames::texturedColour(kSize);
    if (grey_inside_colour) {
      grey = cv::Mat(kSize, CV_8UC1, colour.data, colour.step);
    } else {
      grey.create(kSize, CV_8UC1);
    }
    test_frames::texturedGrey(kSize).copyTo(grey);
    colour_before = colour.clone();
    grey_before = grey.clone();
    pool.setFrame(kIndex, grey, colour);
  }

  void restore() {
    colour_before.copyTo(colour);
    grey_before.copyTo(grey);
  }

  bool unchanged() const {
    return sameBytes(grey, grey_before) && sameBytes(colour, colour_before);
  }

  cv::Mat grey, colour, grey_before, colour_before;
  image_pool pool;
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
    Frame reference(GetParam());
    directEdgeView(reference.grey, reference.colour);
    expected_grey = reference.grey.clone();
    expected_colour = reference.colour.clone();
  }
  Processor processor;
  // OpenCV sets up some state of its own on first use; that is not the call's to fail.
  processor.processImage(kIndex, &frame.pool, DETECT_CANNY);

  int failures_that_threw = 0;
  for (std::uint64_t n = 1;; ++n) {
    frame.restore();
    bool threw = false;
    failing_allocator::arm(n);
    try {
      processor.processImage(kIndex, &frame.pool, DETECT_CANNY);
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
      EXPECT_TRUE(sameBytes(frame.grey, expected_grey)) << "allocation " << n;
      EXPECT_TRUE(sameBytes(frame.colour, expected_colour)) << "allocation " << n;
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
  const auto library = [](Frame& f) { Processor().processImage(kIndex, &f.pool, DETECT_CANNY); };
  const auto direct = [](Frame& f) { directEdgeView(f.grey, f.colour); };
  Frame separate(false);
  const std::uint64_t library_allocs = allocationsOf(library, separate);
  const std::uint64_t direct_allocs = allocationsOf(direct, separate);
  EXPECT_EQ(library_allocs + 2, direct_allocs);
  Frame shared(true);
  EXPECT_EQ(allocationsOf(library, shared), allocationsOf(direct, shared));
}

}  // namespace
