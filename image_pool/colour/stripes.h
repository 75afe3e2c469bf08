// Work on a picture split into stripes that run on OpenCV's thread pool: each stripe writes bytes
// no other stripe writes. A picture splits only when OpenCV runs more than one thread and each
// stripe gets at least kMinStripePixels; on one thread, or for a small picture or part of one, the
// work runs on the calling thread, where a split only costs.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>

namespace vistaloom {

constexpr int kMinStripePixels = 64 * 1024;

// How many stripes a picture of `pixels` pixels splits into.
inline int stripesFor(std::int64_t pixels) {
  // The size first: asking OpenCV for its thread count starts its thread pool on first use.
  if (pixels < 2 * kMinStripePixels) return 1;
  const int threads = cv::getNumThreads();
  return static_cast<int>(std::min<std::int64_t>(std::max(threads, 1), pixels / kMinStripePixels));
}

// Runs part(cv::Range) over `stripes` stripes of [0, extent), their inner bounds on multiples of
// `grain`. A loop body of its own rather than a lambda, whose std::function could allocate.
//
// OpenCV hands the stripes to its workers through its own pool, whose synchronisation
// ThreadSanitizer cannot see (the pool is not instrumented), so two atomics of this body's own make
// the hand-over and the return explicit: the caller publishes the work before the stripes start and
// each stripe reports its end, two atomic operations per stripe.
template <class Part>
class Stripes : public cv::ParallelLoopBody {
 public:
  Stripes(const Part& part, int stripes, int extent, int grain)
      : part_(part), stripes_(std::max(stripes, 1)), extent_(extent), grain_(grain) {
    published_.store(true, std::memory_order_release);
  }

  void operator()(const cv::Range& stripes) const override {
    published_.load(std::memory_order_acquire);
    part_(cv::Range(bound(stripes.start), bound(stripes.end)));
    finished_.fetch_add(1, std::memory_order_release);
  }

  void run() const {
    if (stripes_ == 1) {
      part_(cv::Range(0, extent_));
      return;
    }
    cv::parallel_for_(cv::Range(0, stripes_), *this, stripes_);
    // Takes in what the stripes wrote.
    finished_.load(std::memory_order_acquire);
  }

 private:
  int bound(int stripe) const {
    if (stripe == stripes_) return extent_;
    const auto grains = static_cast<std::int64_t>(extent_ / grain_) * stripe / stripes_;
    return static_cast<int>(grains) * grain_;
  }

  const Part& part_;
  int stripes_;
  int extent_;
  int grain_;
  mutable std::atomic<bool> published_{false};
  mutable std::atomic<int> finished_{0};
};

template <class Part>
void runInStripes(std::int64_t pixels, int extent, int grain, const Part& part) {
  Stripes<Part>(part, stripesFor(pixels), extent, grain).run();
}

}  // namespace vistaloom
