// Native side of the whole-frame benchmark's floor row: what the parts of a frame without
// processing cost on their own, timed here in C++ on the benchmark's camera planes, because the
// intake's packing runs inside one JNI call together with OpenCV's conversion and cannot be timed
// apart from Java.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <jni.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "frame_checks.h"
#include "image_pool_planes.h"
#include "jni_errors.h"
#include "nv21_packing.h"
#include "rgba_writer.h"

namespace {

// The parts in the order of the array returned to Java.
enum Part { kCopyIn, kCopyOut, kPacking, kConversion, kTurn, kParts };

vistaloom::Plane planeOf(JNIEnv* jenv, jobject buffer, int row_stride, int pixel_stride) {
  vistaloom::Plane plane;
  plane.data = static_cast<const std::uint8_t*>(jenv->GetDirectBufferAddress(buffer));
  const jlong capacity = jenv->GetDirectBufferCapacity(buffer);
  if (plane.data == nullptr || capacity < 0) {
    throw std::invalid_argument("the camera planes must be direct buffers");
  }
  plane.size = static_cast<std::size_t>(capacity);
  plane.row_stride = row_stride;
  plane.pixel_stride = pixel_stride;
  return plane;
}

double nanosOf(const std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

extern "C" {

// The median over `rounds` of each part, in nanoseconds: memcpy of the frame's samples in (width x
// height x 3/2 bytes) and of its RGBA image out (4 x width x height), the intake's packing of the
// planes into NV21, OpenCV's NV21 to BGR conversion, and the turn to RGBA by 90 degrees. The parts
// take turns within each round, into buffers made once, on OpenCV's current thread count.
JNIEXPORT jdoubleArray JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_frameFloor(
    JNIEnv* jenv, jclass, jobject y, jobject u, jobject v, jint width, jint height, jint row_stride,
    jint chroma_pixel_stride, jint rounds) {
  return vistaloom::guardJni(jenv, jdoubleArray{nullptr}, [&] {
    vistaloom::Yuv420Planes planes;
    planes.y = planeOf(jenv, y, row_stride, 1);
    planes.u = planeOf(jenv, u, row_stride, chroma_pixel_stride);
    planes.v = planeOf(jenv, v, row_stride, chroma_pixel_stride);
    vistaloom::checkYuv420(planes, width, height);

    cv::Mat nv21(height * 3 / 2, width, CV_8UC1);
    cv::Mat bgr;
    const std::size_t in_bytes = nv21.total();
    const std::size_t out_bytes = std::size_t{4} * width * height;
    std::vector<std::uint8_t> copy_src(out_bytes, 1), copy_dst(out_bytes), rgba(out_bytes);
    std::array<std::vector<double>, kParts> times;
    for (int round = 0; round < std::max(rounds, 1); ++round) {
      auto start = std::chrono::steady_clock::now();
      std::memcpy(copy_dst.data(), copy_src.data(), in_bytes);
      times[kCopyIn].push_back(nanosOf(start));
      start = std::chrono::steady_clock::now();
      std::memcpy(copy_dst.data(), copy_src.data(), out_bytes);
      times[kCopyOut].push_back(nanosOf(start));
      start = std::chrono::steady_clock::now();
      vistaloom::packNV21(planes, width, height, nv21);
      times[kPacking].push_back(nanosOf(start));
      start = std::chrono::steady_clock::now();
      cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
      times[kConversion].push_back(nanosOf(start));
      start = std::chrono::steady_clock::now();
      vistaloom::writeRgba(bgr, vistaloom::Rotation::quarter, rgba.data(), std::size_t{4} * height);
      times[kTurn].push_back(nanosOf(start));
    }
    jdouble medians[kParts];
    for (int part = 0; part < kParts; ++part) {
      auto& samples = times[part];
      std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
      medians[part] = samples[samples.size() / 2];
    }
    jdoubleArray result = jenv->NewDoubleArray(kParts);
    if (result == nullptr) throw vistaloom::JavaExceptionPending();
    jenv->SetDoubleArrayRegion(result, 0, kParts, medians);
    if (jenv->ExceptionCheck()) throw vistaloom::JavaExceptionPending();
    return result;
  });
}

}  // extern "C"
