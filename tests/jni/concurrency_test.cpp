// Several threads processing distinct frames of one pool at once, as a camera app does from its
// own threads. The property under test is that concurrency changes nothing: every thread's result
// is the result a single thread gets for the same frame and feature type, computed first. What each
// pipeline should produce is checked in ProcessorTest; here a wrong result means interference.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "image_pool.h"
#include "pooled_frame.h"
#include "test_frames.h"

namespace {

using vistaloom::DETECT_CANNY;
using vistaloom::DETECT_HOUGH_CIRCLES;
using vistaloom::DETECT_HOUGH_LINES;

constexpr int kThreads = 8;
constexpr int kRoundsPerThread = 12;
constexpr int kFeatureTypes[] = {DETECT_CANNY, DETECT_HOUGH_LINES, DETECT_HOUGH_CIRCLES};
constexpr int kChurnIndexBase = 1000;

struct Frame {
  cv::Mat grey;
  cv::Mat colour;
};

// Frames of different sizes and content, so that a result landing in the wrong frame shows: each
// has two long bright bars for the line detector, apart from a bright and a dark disc of radius 48
// for the circle detector. On the half-size copy, 160 to 216 pixels wide, it looks for radii of a
// 25th to a 6th of that width, which drawn at full size are 12 to 52 pixels on the narrowest frame
// and 16 to 72 on the widest.
Frame makeFrame(int i) {
  const cv::Size size(320 + 16 * i, 240 + 8 * i);
  const int w = size.width;
  const int h = size.height;
  cv::Mat grey(size, CV_8UC1, cv::Scalar(128));
  cv::line(grey, {20, 25 + 2 * i}, {w - 20, 35 + i}, cv::Scalar(230), 5);
  cv::line(grey, {30, 60}, {40 + i, h - 20}, cv::Scalar(230), 5);
  cv::circle(grey, {w * 2 / 5, h * 11 / 20}, 48, cv::Scalar(250), cv::FILLED);
  cv::circle(grey, {w * 3 / 4, h * 3 / 5 - i}, 48, cv::Scalar(5), cv::FILLED);
  return {grey, test_frames::texturedColour(size, 200 + i)};
}

Frame processAlone(const Frame& frame, int feature_type) {
  test_frames::PooledFrame alone(frame.grey, frame.colour);
  Processor processor;
  alone.process(processor, feature_type);
  return {alone.grey(), alone.colour()};
}

// Holds every thread until all have arrived, so that their calls overlap instead of running one
// after another while the later threads are still being started.
class StartGate {
 public:
  explicit StartGate(int parties) : waiting_(parties) {}

  void arriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (--waiting_ == 0) {
      open_.notify_all();
      return;
    }
    open_.wait(lock, [this] { return waiting_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  int waiting_;
};

// Adds, replaces, reads and removes frames under indices no worker uses, through every way a frame
// can enter the pool, until told to stop.
void churn(image_pool& pool, const std::atomic<bool>& stop) {
  const cv::Mat bgr = test_frames::texturedColour({64, 48}, 5);
  const cv::Mat nv21 = test_frames::texturedGrey({64, 72}, 6);
  for (int n = 0; !stop.load(); ++n) {
    const int index = kChurnIndexBase + n % 5;
    switch (n % 4) {
      case 0:
        pool.addImage(index, bgr);
        break;
      case 1:
        pool.addYUVMat(index, nv21);
        break;
      case 2:
        pool.setFrame(index, test_frames::texturedGrey({32, 24}, n),
                      cv::Mat(24, 32, CV_8UC3, cv::Scalar(1, 2, 3)));
        break;
      default:
        pool.removeFrame(index);
        break;
    }
    cv::Mat colour;
    pool.convertYUVtoColor(index, colour);
    (void)pool.getImage(index).clone();
    (void)pool.getCount();
  }
}

// Each worker's frame and, per feature type, what one thread alone makes of it.
struct Reference {
  std::vector<Frame> frames;
  std::vector<std::vector<Frame>> expected;
};

const Reference& reference() {
  static const Reference computed = [] {
    Reference r;
    for (int i = 0; i < kThreads; ++i) {
      r.frames.push_back(makeFrame(i));
      r.expected.emplace_back();
      for (int feature_type : kFeatureTypes) {
        r.expected[i].push_back(processAlone(r.frames[i], feature_type));
      }
    }
    return r;
  }();
  return computed;
}

struct Mismatch {
  int thread;
  int round;
  int feature_type;
};

// kThreads workers each own one frame of a shared pool; every round a worker restores its frame,
// processes it with the next feature type and compares the outcome with the single-threaded result.
std::vector<Mismatch> runWorkers(bool shared_processor, bool with_churn) {
  const std::vector<Frame>& frames = reference().frames;
  const std::vector<std::vector<Frame>>& expected = reference().expected;

  image_pool pool;
  Processor shared;
  StartGate gate(kThreads + (with_churn ? 1 : 0));
  std::atomic<bool> stop{false};
  std::mutex mismatches_mutex;
  std::vector<Mismatch> mismatches;

  std::vector<std::thread> workers;
  for (int i = 0; i < kThreads; ++i) {
    workers.emplace_back([&, i] {
      std::unique_ptr<Processor> own;
      if (!shared_processor) own = std::make_unique<Processor>();
      Processor& processor = shared_processor ? shared : *own;
      gate.arriveAndWait();
      for (int round = 0; round < kRoundsPerThread; ++round) {
        const int type_index = (i + round) % 3;
        pool.setFrame(i, frames[i].grey.clone(), frames[i].colour.clone());
        processor.processImage(i, &pool, kFeatureTypes[type_index]);
        const Frame& want = expected[i][type_index];
        if (!test_frames::sameBytes(pool.getGrey(i), want.grey) ||
            !test_frames::sameBytes(pool.getImage(i), want.colour)) {
          std::lock_guard<std::mutex> lock(mismatches_mutex);
          mismatches.push_back({i, round, kFeatureTypes[type_index]});
        }
      }
    });
  }
  std::thread churner;
  if (with_churn) {
    churner = std::thread([&] {
      gate.arriveAndWait();
      churn(pool, stop);
    });
  }
  for (std::thread& worker : workers) worker.join();
  stop = true;
  if (churner.joinable()) churner.join();
  return mismatches;
}

std::string describe(const std::vector<Mismatch>& mismatches) {
  std::string text;
  for (const Mismatch& m : mismatches) {
    text += "thread " + std::to_string(m.thread) + " round " + std::to_string(m.round) +
            " feature type " + std::to_string(m.feature_type) + "\n";
  }
  return text;
}

struct Setup {
  const char* name;
  bool shared_processor;
  bool with_churn;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Setup& setup, std::ostream* out) { *out << setup.name; }

class ConcurrencyTest : public ::testing::TestWithParam<Setup> {};

TEST_P(ConcurrencyTest, EveryThreadGetsTheSingleThreadedResult) {
  const std::vector<Mismatch> mismatches =
      runWorkers(GetParam().shared_processor, GetParam().with_churn);
  EXPECT_TRUE(mismatches.empty()) << describe(mismatches);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, ConcurrencyTest,
    ::testing::Values(Setup{"SharedProcessor", true, false},
                      Setup{"ProcessorPerThread", false, false},
                      Setup{"SharedProcessorWhilePoolChanges", true, true},
                      Setup{"ProcessorPerThreadWhilePoolChanges", false, true}),
    [](const ::testing::TestParamInfo<Setup>& info) { return std::string(info.param.name); });

// Interference can only show in a result that differs from its input: every pipeline must change
// every worker's frame, or the comparison above would pass without proving anything.
TEST(ConcurrencyReferenceTest, EveryPipelineChangesEveryWorkerFrame) {
  for (int i = 0; i < kThreads; ++i) {
    const Frame& input = reference().frames[i];
    for (std::size_t t = 0; t < std::size(kFeatureTypes); ++t) {
      EXPECT_FALSE(test_frames::sameBytes(reference().expected[i][t].colour, input.colour))
          << "frame " << i << ", feature type " << kFeatureTypes[t];
    }
  }
}

// A frame removed while it is processed stays alive until the call drops its views: the pool hands
// out reference-counted views, so the worker never touches freed pixels.
TEST(ConcurrencyRemovalTest, FramesRemovedDuringProcessingStayValidForTheCall) {
  image_pool pool;
  Processor processor;
  const Frame frame = makeFrame(0);
  StartGate gate(2);
  std::atomic<bool> stop{false};
  std::thread remover([&] {
    gate.arriveAndWait();
    while (!stop.load()) pool.removeFrame(0);
  });
  gate.arriveAndWait();
  for (int round = 0; round < 3 * kRoundsPerThread; ++round) {
    pool.setFrame(0, frame.grey.clone(), frame.colour.clone());
    processor.processImage(0, &pool, kFeatureTypes[round % 3]);
  }
  stop = true;
  remover.join();
  pool.removeFrame(0);
  EXPECT_EQ(pool.getCount(), 0);
}

}  // namespace
