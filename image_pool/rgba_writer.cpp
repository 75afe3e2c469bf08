#include "rgba_writer.h"

#include <algorithm>
#include <atomic>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "rgba_turns.h"

namespace vistaloom {

namespace {

// A turn splits into stripes of destination rows on OpenCV's thread pool only when OpenCV runs
// more than one thread and each stripe gets at least this many pixels; on one thread, or for a
// small image or part of one, it runs on the calling thread, where a split only costs.
constexpr int kMinStripePixels = 64 * 1024;

int stripesFor(const cv::Mat& bgr) {
  // The size first: asking OpenCV for its thread count starts its thread pool on first use.
  const std::int64_t pixels = static_cast<std::int64_t>(bgr.rows) * bgr.cols;
  if (pixels < 2 * kMinStripePixels) return 1;
  const int threads = cv::getNumThreads();
  return static_cast<int>(std::min<std::int64_t>(std::max(threads, 1), pixels / kMinStripePixels));
}

// The stripes of one turn: stripe i of n takes the i-th n-th of `extent` (source columns for a
// quarter turn, in whole blocks of columns, destination rows for a half turn). A loop body of its
// own rather than a lambda, whose std::function could allocate.
//
// OpenCV hands the stripes to its workers through its own pool, whose synchronisation
// ThreadSanitizer cannot see (the pool is not instrumented), so two atomics of this body's own make
// the hand-over and the return explicit: the caller publishes the turn before the stripes start
// and each stripe reports its end, two atomic operations per stripe.
class TurnStripes : public cv::ParallelLoopBody {
 public:
  TurnStripes(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst, std::ptrdiff_t row_stride,
              int stripes)
      : bgr_(bgr), rotation_(rotation), dst_(dst), row_stride_(row_stride), stripes_(stripes) {
    published_.store(true, std::memory_order_release);
  }

  void operator()(const cv::Range& stripes) const override {
    published_.load(std::memory_order_acquire);
    if (rotation_ == Rotation::none) {
      rgba_turns::straightRows(bgr_, dst_, row_stride_, part(stripes, bgr_.rows, 1));
    } else if (rotation_ == Rotation::half) {
      rgba_turns::halfTurn(bgr_, dst_, row_stride_, part(stripes, bgr_.rows, 1));
    } else {
      rgba_turns::quarterTurn(bgr_, rotation_ == Rotation::quarter, dst_, row_stride_,
                              part(stripes, bgr_.cols, rgba_turns::kQuarterTurnColumns));
    }
    finished_.fetch_add(1, std::memory_order_release);
  }

  // After parallel_for_ has returned: takes in what the stripes wrote.
  void collect() const { finished_.load(std::memory_order_acquire); }

 private:
  // Stripes [first, end) of `extent`, their inner bounds on multiples of `grain`.
  cv::Range part(const cv::Range& stripes, int extent, int grain) const {
    const auto bound = [&](int stripe) {
      if (stripe == stripes_) return extent;
      const auto grains = static_cast<std::int64_t>(extent / grain) * stripe / stripes_;
      return static_cast<int>(grains) * grain;
    };
    return cv::Range(bound(stripes.start), bound(stripes.end));
  }

  const cv::Mat& bgr_;
  Rotation rotation_;
  std::uint8_t* dst_;
  std::ptrdiff_t row_stride_;
  int stripes_;
  mutable std::atomic<bool> published_{false};
  mutable std::atomic<int> finished_{0};
};

void writeTurned(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst,
                 std::ptrdiff_t row_stride) {
  const int stripes = stripesFor(bgr);
  const TurnStripes turn(bgr, rotation, dst, row_stride, std::max(stripes, 1));
  if (stripes <= 1) {
    turn(cv::Range(0, 1));
  } else {
    cv::parallel_for_(cv::Range(0, stripes), turn, stripes);
    turn.collect();
  }
}

}  // namespace

Rotation halfTurnFurther(Rotation rotation) {
  switch (rotation) {
    case Rotation::none:
      return Rotation::half;
    case Rotation::quarter:
      return Rotation::threeQuarters;
    case Rotation::half:
      return Rotation::none;
    case Rotation::threeQuarters:
      return Rotation::quarter;
  }
  return rotation;
}

std::int64_t stridedBytes(std::int64_t rows, std::int64_t row_bytes, std::int64_t row_stride) {
  return rows == 0 ? 0 : (rows - 1) * row_stride + row_bytes;
}

void writeRgba(const cv::Mat& bgr, Rotation rotation, bool mirrored, std::uint8_t* dst,
               std::size_t row_stride) {
  CV_Assert(bgr.dims == 2 && bgr.type() == CV_8UC3);
  if (mirrored) {
    // The further turn's rows, last first: the first row written is the shown picture's last.
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(row_stride);
    const int rows = rotatedSize(bgr.size(), rotation).height;
    writeTurned(bgr, halfTurnFurther(rotation), dst + (rows - 1) * stride, -stride);
    return;
  }
  switch (rotation) {
    case Rotation::none: {
      // Without a turn this is OpenCV's own conversion, whose hand-written vector code is chosen
      // for the CPU it runs on; the header over the caller's rows is already of the right size and
      // type, so cvtColor writes into them and allocates nothing.
      cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, dst, row_stride);
      cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
      break;
    }
    case Rotation::half:
    case Rotation::quarter:
    case Rotation::threeQuarters:
      writeTurned(bgr, rotation, dst, static_cast<std::ptrdiff_t>(row_stride));
      break;
  }
}

}  // namespace vistaloom
