// Cost of one frame through Processor::processImage against the same OpenCV calls made directly,
// for every mode and three camera sizes. Both variants work on the very same pool buffers and
// restore them the same way before each call, with the timer paused, so the ratio of their times is
// what the library adds on top of OpenCV. Each also reports its heap allocations per call.
//
// MODE/SIZE/library and MODE/SIZE/direct are the two variants, each on its own. MODE/SIZE/paired
// runs them alternately, timing every call, and reports the medians and their ratio as counters:
// on a busy machine two separate runs see different conditions, alternate calls see the same.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "Processor.h"
#include "alloc_counter.h"
#include "bench_scene.h"
#include "image_pool.h"
#include "paired_calls.h"
#include "pooled_frame.h"
#include "reference_pipelines.h"
#include "test_frames.h"

namespace {

struct Mode {
  const char* name;
  int feature_type;
  void (*direct)(cv::Mat& greyimage, cv::Mat& img);
};

const Mode kModes[] = {
    {"edge", vistaloom::DETECT_CANNY,
     [](cv::Mat& grey, cv::Mat& img) { reference::edgeView(grey, img); }},
    {"lines", vistaloom::DETECT_HOUGH_LINES,
     [](cv::Mat& grey, cv::Mat& img) { reference::lineOverlay(grey, img); }},
    {"circles", vistaloom::DETECT_HOUGH_CIRCLES,
     [](cv::Mat& grey, cv::Mat& img) { reference::circleOverlay(grey, img); }},
};

const cv::Size kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};

std::string sizeName(cv::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// One camera frame in a pool, as the app stores it (NV21, so the grey image is a view of the Y
// plane), with copies of its two images that restore() puts back into the pool's own buffers after
// a pipeline has overwritten them: nothing is allocated, and both variants start from the same
// bytes in the same memory.
using Frame = test_frames::PooledFrame;
constexpr int kIndex = Frame::kIndex;

// Frames are made on first use and shared by the two variants, so they run on identical memory.
Frame& frameOf(cv::Size size) {
  static std::map<std::pair<int, int>, std::unique_ptr<Frame>> frames;
  auto& frame = frames[{size.width, size.height}];
  if (!frame) frame = std::make_unique<Frame>(bench_scene::sceneNv21(size));
  return *frame;
}

bool g_counting = false;

void reportAllocations(benchmark::State& state, const alloc_counter::Counts& allocs) {
  if (!g_counting) return;
  using benchmark::Counter;
  state.counters["allocs"] = Counter(static_cast<double>(allocs.total()), Counter::kAvgIterations);
  state.counters["new"] = Counter(static_cast<double>(allocs.new_allocs), Counter::kAvgIterations);
  state.counters["alloc_bytes"] =
      Counter(static_cast<double>(allocs.bytes), Counter::kAvgIterations, Counter::kIs1024);
}

// The timed region holds the call alone; reading the counters costs two relaxed loads.
template <class Call>
void timeCalls(benchmark::State& state, Frame& frame, Call&& call) {
  alloc_counter::Counts allocs;
  for (auto _ : state) {
    state.PauseTiming();
    frame.restore();
    state.ResumeTiming();
    const alloc_counter::Counts before = alloc_counter::now();
    call();
    allocs += alloc_counter::now() - before;
  }
  reportAllocations(state, allocs);
}

void libraryCall(benchmark::State& state, const Mode& mode, cv::Size size, bool same_output) {
  if (!same_output) state.SetLabel("output differs from direct");
  Frame& frame = frameOf(size);
  Processor processor;
  timeCalls(state, frame, [&] { processor.processImage(kIndex, &frame.pool, mode.feature_type); });
}

void directCall(benchmark::State& state, const Mode& mode, cv::Size size) {
  Frame& frame = frameOf(size);
  timeCalls(state, frame, [&] { mode.direct(frame.snapshot.grey, frame.snapshot.colour); });
}

using paired_calls::median;
using paired_calls::secondsOf;

// Each iteration restores the frame and runs one variant, then restores it and runs the other, the
// order turning every iteration. Google Benchmark's own time for it counts both calls and both
// restores and means little; the counters hold the per-call medians and their ratio.
void pairedCalls(benchmark::State& state, const Mode& mode, cv::Size size) {
  Frame& frame = frameOf(size);
  Processor processor;
  const auto library = [&] { processor.processImage(kIndex, &frame.pool, mode.feature_type); };
  const auto direct = [&] { mode.direct(frame.snapshot.grey, frame.snapshot.colour); };
  std::vector<double> library_seconds;
  std::vector<double> direct_seconds;
  bool library_first = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      frame.restore();
      if ((turn == 0) == library_first) {
        library_seconds.push_back(secondsOf(library));
      } else {
        direct_seconds.push_back(secondsOf(direct));
      }
    }
    library_first = !library_first;
  }
  const double library_median = median(library_seconds);
  const double direct_median = median(direct_seconds);
  state.counters["library_us"] = library_median * 1e6;
  state.counters["direct_us"] = direct_median * 1e6;
  state.counters["ratio"] = direct_median > 0 ? library_median / direct_median : 0;
}

// The fixed cost of a call, without JNI: a feature type that selects nothing, on the smallest frame
// an NV21 pool holds, so that the call only fetches the two views, checks the type and returns.
void noopCall(benchmark::State& state) {
  image_pool pool;
  pool.addYUVMat(kIndex, cv::Mat(3, 2, CV_8UC1, cv::Scalar(128)));
  Processor processor;
  alloc_counter::Counts allocs;
  for (auto _ : state) {
    const alloc_counter::Counts before = alloc_counter::now();
    processor.processImage(kIndex, &pool, 7);
    allocs += alloc_counter::now() - before;
  }
  reportAllocations(state, allocs);
}

// Both variants must do the same work for their ratio to mean anything: run each once on a fresh
// frame and compare the two images they leave.
bool sameOutput(const Mode& mode, cv::Size size) {
  Frame& frame = frameOf(size);
  Processor processor;
  frame.restore();
  processor.processImage(kIndex, &frame.pool, mode.feature_type);
  const cv::Mat library_grey = frame.grey().clone();
  const cv::Mat library_colour = frame.colour().clone();
  frame.restore();
  mode.direct(frame.snapshot.grey, frame.snapshot.colour);
  const bool same = test_frames::sameBytes(library_grey, frame.grey()) &&
                    test_frames::sameBytes(library_colour, frame.colour());
  frame.restore();
  return same;
}

// Returns the modes and sizes whose two variants leave different images.
std::string registerBenchmarks() {
  std::string differing;
  benchmark::RegisterBenchmark("noop/2x2/library", noopCall)->UseRealTime();
  for (const Mode& mode : kModes) {
    for (const cv::Size size : kSizes) {
      const bool same = sameOutput(mode, size);
      if (!same)
        differing +=
            (differing.empty() ? "" : ", ") + std::string(mode.name) + " " + sizeName(size);
      const std::string prefix = std::string(mode.name) + "/" + sizeName(size) + "/";
      benchmark::RegisterBenchmark((prefix + "library").c_str(), libraryCall, mode, size, same)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((prefix + "direct").c_str(), directCall, mode, size)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((prefix + "paired").c_str(), pairedCalls, mode, size)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
  return differing;
}

// Takes --NAME=VALUE out of the arguments, which Google Benchmark would refuse, and returns VALUE
// (fallback when absent).
double takeFlag(int& argc, char** argv, const std::string& name, double fallback) {
  const std::string flag = "--" + name + "=";
  double value = fallback;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.compare(0, flag.size(), flag) == 0) {
      value = std::atof(arg.c_str() + flag.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return value;
}

}  // namespace

// Besides Google Benchmark's flags, --opencv_threads=N sets OpenCV's worker threads for every
// variant alike. The default is 1: the library adds only sequential work, and a frame spread over
// every core of a shared machine measures its scheduler more than either variant. 0 keeps OpenCV's
// own choice.
int main(int argc, char** argv) {
  const int opencv_threads = static_cast<int>(takeFlag(argc, argv, "opencv_threads", 1));
  if (opencv_threads > 0) cv::setNumThreads(opencv_threads);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  g_counting = alloc_counter::active();
  benchmark::AddCustomContext("allocation counting",
                              g_counting ? "malloc family and operator new, all threads"
                                         : "INACTIVE: the allocator replacements were not bound");
  benchmark::AddCustomContext(
      "opencv", cv::getVersionString() + ", " + std::to_string(cv::getNumThreads()) + " threads");
  const std::string differing = registerBenchmarks();
  benchmark::AddCustomContext("library output vs direct", differing.empty()
                                                              ? "identical in every mode and size"
                                                              : "DIFFERENT for " + differing);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
