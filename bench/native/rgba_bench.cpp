// Turning a BGR frame into rotated RGBA for the screen: the pool's one-pass writer into a caller's
// buffer against OpenCV's cv::rotate followed by cv::cvtColor(COLOR_BGR2RGBA), each into images
// made once and reused, so neither side pays for allocation in the loop. Both must produce the
// same bytes; the run fails otherwise.
//
// rgba/SIZE/DEGREES/onepass and rgba/SIZE/DEGREES/opencv, with allocations per call as counters,
// and beside them rgba/SIZE/memcpy, a copy of as many bytes as a read writes: the floor for a read
// of that size. --opencv_threads applies to both sides (the one pass splits its turns on OpenCV's
// threads, cv::rotate and cv::cvtColor split theirs).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "alloc_counter.h"
#include "bench_scene.h"
#include "rgba_writer.h"

namespace {

const cv::Size kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};
const int kDegrees[] = {0, 90, 180, 270};

cv::Mat sceneBgr(cv::Size size) {
  cv::Mat bgr;
  cv::cvtColor(bench_scene::sceneNv21(size), bgr, cv::COLOR_YUV2BGR_NV21);
  return bgr;
}

// OpenCV's two calls; a 0 degree turn needs only the conversion.
void openCvRgba(const cv::Mat& bgr, int degrees, cv::Mat& turned, cv::Mat& rgba) {
  if (degrees == 0) {
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return;
  }
  const int code = degrees == 90    ? cv::ROTATE_90_CLOCKWISE
                   : degrees == 180 ? cv::ROTATE_180
                                    : cv::ROTATE_90_COUNTERCLOCKWISE;
  cv::rotate(bgr, turned, code);
  cv::cvtColor(turned, rgba, cv::COLOR_BGR2RGBA);
}

void countAllocations(benchmark::State& state, const alloc_counter::Counts& before) {
  const alloc_counter::Counts spent = alloc_counter::now() - before;
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(spent.total()), benchmark::Counter::kAvgIterations);
}

void onePass(benchmark::State& state, cv::Size size, int degrees) {
  const cv::Mat bgr = sceneBgr(size);
  const vistaloom::Rotation rotation = vistaloom::rotationFromDegrees(degrees);
  const cv::Size turned = vistaloom::rotatedSize(size, rotation);
  const std::size_t stride = 4 * static_cast<std::size_t>(turned.width);
  std::vector<std::uint8_t> dst(stride * turned.height);

  cv::Mat scratch, expected;
  openCvRgba(bgr, degrees, scratch, expected);
  vistaloom::writeRgba(bgr, rotation, dst.data(), stride);
  if (std::memcmp(dst.data(), expected.data, dst.size()) != 0) {
    state.SkipWithError("one-pass RGBA differs from OpenCV's");
    return;
  }

  const alloc_counter::Counts before = alloc_counter::now();
  for (auto _ : state) {
    vistaloom::writeRgba(bgr, rotation, dst.data(), stride);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  countAllocations(state, before);
}

void openCv(benchmark::State& state, cv::Size size, int degrees) {
  const cv::Mat bgr = sceneBgr(size);
  cv::Mat turned, rgba;
  openCvRgba(bgr, degrees, turned, rgba);
  const alloc_counter::Counts before = alloc_counter::now();
  for (auto _ : state) {
    openCvRgba(bgr, degrees, turned, rgba);
    benchmark::DoNotOptimize(rgba.data);
    benchmark::ClobberMemory();
  }
  countAllocations(state, before);
}

// Copies the bytes of one RGBA image of `size` between two buffers made once.
void copyFloor(benchmark::State& state, cv::Size size) {
  const std::vector<std::uint8_t> src(4 * static_cast<std::size_t>(size.area()), 1);
  std::vector<std::uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  for (const cv::Size size : kSizes) {
    const std::string size_name =
        "rgba/" + std::to_string(size.width) + "x" + std::to_string(size.height) + "/";
    benchmark::RegisterBenchmark((size_name + "memcpy").c_str(), copyFloor, size)
        ->Unit(benchmark::kMicrosecond);
    for (const int degrees : kDegrees) {
      const std::string prefix = size_name + std::to_string(degrees) + "/";
      benchmark::RegisterBenchmark((prefix + "onepass").c_str(), onePass, size, degrees)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((prefix + "opencv").c_str(), openCv, size, degrees)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace
