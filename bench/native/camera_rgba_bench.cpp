// A camera frame to the screen's RGBA, against what a CameraX app already has for the job: its
// converter runs libyuv's Android420ToARGBMatrix with the JPEG (full-range BT.601) constants into
// R, G, B, A and, for a turned frame, libyuv's ARGBRotate as a second pass into a buffer of its
// own. The library's side is the pool's whole path: the planes copied in (addYuv420) and the
// frame read out turned (prepareRgbaRead, writeTo), which converts the samples straight into the
// destination. Both sides get the same padded planes with interleaved chroma (pixel stride 2), as
// a camera delivers them, and must give the same bytes; the run fails otherwise.
//
// camera_rgba/SIZE/DEGREES/threads:N alternates the two, timing every call, and reports the
// medians and their ratio with its target as counters. N is OpenCV's thread count, which the
// library's read uses; libyuv runs on the calling thread alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <libyuv/convert_argb.h>
#include <libyuv/rotate_argb.h>
#include <opencv2/core.hpp>

#include "bench_scene.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "paired_calls.h"

namespace {

const cv::Size kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};
constexpr int kRowPadding = 128;

// The planes of a YUV_420_888 image in the layout most cameras give: rows padded, V and U
// interleaved in one buffer with U one byte after V.
struct CameraPlanes {
  explicit CameraPlanes(cv::Size frame_size)
      : size(frame_size),
        stride(size.width + kRowPadding),
        y(static_cast<std::size_t>(stride) * size.height),
        vu(static_cast<std::size_t>(stride) * (size.height / 2)) {
    const cv::Mat nv21 = bench_scene::sceneNv21(size);
    for (int r = 0; r < size.height; ++r) {
      std::memcpy(&y[static_cast<std::size_t>(r) * stride], nv21.ptr(r), size.width);
    }
    for (int r = 0; r < size.height / 2; ++r) {
      std::memcpy(&vu[static_cast<std::size_t>(r) * stride], nv21.ptr(size.height + r), size.width);
    }
  }

  vistaloom::Yuv420Planes planes() const {
    vistaloom::Yuv420Planes p;
    p.y = vistaloom::Plane{y.data(), y.size(), stride, 1};
    p.u = vistaloom::Plane{vu.data() + 1, vu.size() - 1, stride, 2};
    p.v = vistaloom::Plane{vu.data(), vu.size() - 1, stride, 2};
    return p;
  }

  cv::Size size;
  int stride;
  std::vector<std::uint8_t> y;
  std::vector<std::uint8_t> vu;
};

// CameraX's converter: R, G, B, A in memory is libyuv's ABGR, its ARGB row read with U and V
// swapped and the matrix of the swapped order.
struct CameraXConverter {
  CameraXConverter(const CameraPlanes& planes, int degrees)
      : in(planes),
        degrees(degrees),
        converted(4 * static_cast<std::size_t>(planes.size.area())),
        turned(degrees == 0 ? 0 : converted.size()) {}

  // Returns the image written and its row stride.
  const std::uint8_t* run(int& row_stride) {
    const int width = in.size.width;
    const int height = in.size.height;
    libyuv::Android420ToARGBMatrix(in.y.data(), in.stride, in.vu.data(), in.stride,
                                   in.vu.data() + 1, in.stride, 2, converted.data(), 4 * width,
                                   &libyuv::kYvuJPEGConstants, width, height);
    if (degrees == 0) {
      row_stride = 4 * width;
      return converted.data();
    }
    const bool quarter = degrees == 90 || degrees == 270;
    row_stride = 4 * (quarter ? height : width);
    libyuv::ARGBRotate(converted.data(), 4 * width, turned.data(), row_stride, width, height,
                       degrees == 90    ? libyuv::kRotate90
                       : degrees == 180 ? libyuv::kRotate180
                                        : libyuv::kRotate270);
    return turned.data();
  }

  const CameraPlanes& in;
  int degrees;
  std::vector<std::uint8_t> converted;
  std::vector<std::uint8_t> turned;
};

struct LibraryPath {
  LibraryPath(const CameraPlanes& planes, int degrees)
      : in(planes),
        framing(vistaloom::Framing::whole(vistaloom::rotationFromDegrees(degrees))),
        shown(vistaloom::rotatedSize(planes.size, framing.rotation)),
        dst(4 * static_cast<std::size_t>(planes.size.area())) {}

  const std::uint8_t* run() {
    pool.addYuv420(0, in.size.width, in.size.height, in.planes());
    const auto read = vistaloom::prepareRgbaRead(pool, 0, framing, 4 * shown.width,
                                                 static_cast<std::int64_t>(dst.size()));
    read->writeTo(dst.data());
    return dst.data();
  }

  const CameraPlanes& in;
  vistaloom::Framing framing;
  cv::Size shown;
  image_pool pool;
  std::vector<std::uint8_t> dst;
};

using paired_calls::median;
using paired_calls::secondsOf;

// At 0 degrees both sides make one pass over the frame and the library must keep up; a turned
// frame costs CameraX a second pass that the library's turn does not need.
double targetOf(int degrees) { return degrees == 0 ? 1.00 : 0.50; }

void pairedCalls(benchmark::State& state, cv::Size size, int degrees, int threads) {
  const int threads_before = cv::getNumThreads();
  cv::setNumThreads(threads);
  const CameraPlanes planes(size);
  CameraXConverter camerax(planes, degrees);
  LibraryPath library(planes, degrees);
  int camerax_stride = 0;
  const std::uint8_t* expected = camerax.run(camerax_stride);
  if (std::memcmp(library.run(), expected, library.dst.size()) != 0) {
    state.SkipWithError("the library's RGBA differs from CameraX's converter's");
    cv::setNumThreads(threads_before);
    return;
  }
  std::vector<double> library_seconds;
  std::vector<double> camerax_seconds;
  bool library_first = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == library_first) {
        library_seconds.push_back(secondsOf([&] { benchmark::DoNotOptimize(library.run()); }));
      } else {
        camerax_seconds.push_back(
            secondsOf([&] { benchmark::DoNotOptimize(camerax.run(camerax_stride)); }));
      }
      benchmark::ClobberMemory();
    }
    library_first = !library_first;
  }
  cv::setNumThreads(threads_before);
  const double library_median = median(library_seconds);
  const double camerax_median = median(camerax_seconds);
  const double ratio = camerax_median > 0 ? library_median / camerax_median : 0;
  state.counters["library_us"] = library_median * 1e6;
  state.counters["camerax_us"] = camerax_median * 1e6;
  state.counters["ratio"] = ratio;
  state.counters["target"] = targetOf(degrees);
  state.SetLabel(ratio <= targetOf(degrees) ? "met" : "missed");
}

const bool registered = [] {
  for (const cv::Size size : kSizes) {
    for (const int degrees : {0, 90, 270}) {
      for (const int threads : {1, 4}) {
        const std::string name = "camera_rgba/" + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + "/" + std::to_string(degrees) +
                                 "/threads:" + std::to_string(threads);
        benchmark::RegisterBenchmark(name.c_str(), pairedCalls, size, degrees, threads)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace
