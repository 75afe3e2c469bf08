// Native helpers for the Java tests: frames no camera would deliver, expected images computed by
// OpenCV directly, and errors raised on purpose to exercise the translation into Java exceptions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <jni.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image_pool.h"
#include "java_arrays.h"
#include "jni_errors.h"
#include "jni_handle.h"
#include "reference_pipelines.h"
#include "yuv_reference.h"

using vistaloom::byteArrayFromMat;
using vistaloom::guardJni;
using vistaloom::handleToPointer;

namespace {

// A new rows x cols image of the given type holding a copy of the array, which must have exactly
// as many bytes.
cv::Mat matFromByteArray(JNIEnv* jenv, jbyteArray array, int rows, int cols, int type) {
  if (array == nullptr) throw vistaloom::NullArgumentError("byte array is null");
  cv::Mat image(rows, cols, type);
  const std::size_t bytes = image.total() * image.elemSize();
  const jsize length = jenv->GetArrayLength(array);
  if (static_cast<std::size_t>(length) != bytes) {
    throw std::invalid_argument("byte array of " + std::to_string(length) +
                                " bytes for an image of " + std::to_string(bytes));
  }
  jenv->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(image.data));
  if (jenv->ExceptionCheck()) throw vistaloom::JavaExceptionPending();
  return image;
}

cv::Mat randomView(int rows, int cols, int type, cv::RNG& rng) {
  cv::Mat view(rows, cols, type);
  rng.fill(view, cv::RNG::UNIFORM, 0, 256);
  return view;
}

cv::Mat greyFrom(JNIEnv* jenv, jbyteArray grey, int width, int height) {
  return matFromByteArray(jenv, grey, height, width, CV_8UC1);
}

cv::Mat bgrFrom(JNIEnv* jenv, jbyteArray bgr, int width, int height) {
  return matFromByteArray(jenv, bgr, height, width, CV_8UC3);
}

// The BGR bytes with the overlay drawn on them by the given reference pipeline.
jbyteArray referenceOverlay(JNIEnv* jenv, jbyteArray grey, int width, int height, jbyteArray bgr,
                            void (*overlay)(const cv::Mat& greyimage, cv::Mat& img)) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat colour = bgrFrom(jenv, bgr, width, height);
    overlay(greyFrom(jenv, grey, width, height), colour);
    return byteArrayFromMat(jenv, colour);
  });
}

// The first count results of values, each kPerResult of them, as the vector the reference takes.
template <int kPerResult, class Element, class Array>
std::vector<cv::Vec<Element, kPerResult>> resultsFrom(JNIEnv* jenv, Array values, jint count) {
  std::vector<cv::Vec<Element, kPerResult>> results(static_cast<std::size_t>(count));
  if (count == 0) return results;
  if constexpr (std::is_same<Element, jint>::value) {
    jenv->GetIntArrayRegion(values, 0, count * kPerResult, results.front().val);
  } else {
    jenv->GetFloatArrayRegion(values, 0, count * kPerResult, results.front().val);
  }
  if (jenv->ExceptionCheck()) throw vistaloom::JavaExceptionPending();
  return results;
}

// A new int[] or float[] holding the results' values one after the other.
template <int kPerResult>
jintArray intArrayOf(JNIEnv* jenv, const std::vector<cv::Vec<int, kPerResult>>& results) {
  const jsize length = static_cast<jsize>(results.size() * kPerResult);
  jintArray array = jenv->NewIntArray(length);
  if (array == nullptr) throw vistaloom::JavaExceptionPending();
  if (length > 0) jenv->SetIntArrayRegion(array, 0, length, results.front().val);
  return array;
}

template <int kPerResult>
jfloatArray floatArrayOf(JNIEnv* jenv, const std::vector<cv::Vec<float, kPerResult>>& results) {
  const jsize length = static_cast<jsize>(results.size() * kPerResult);
  jfloatArray array = jenv->NewFloatArray(length);
  if (array == nullptr) throw vistaloom::JavaExceptionPending();
  if (length > 0) jenv->SetFloatArrayRegion(array, 0, length, results.front().val);
  return array;
}

// A copy of the crop of the grey bytes, an image of its own, shrunk by `factor` (1 or 2) with
// OpenCV's bilinear resize, sizes rounded down; empty when nothing is left.
cv::Mat croppedCopy(JNIEnv* jenv, jbyteArray grey, jint width, jint height, jint x, jint y,
                    jint crop_width, jint crop_height, jint factor) {
  const cv::Mat crop =
      greyFrom(jenv, grey, width, height)(cv::Rect(x, y, crop_width, crop_height)).clone();
  if (factor == 1) return crop;
  const cv::Size small(crop.cols / factor, crop.rows / factor);
  cv::Mat shrunk;
  if (!small.empty()) cv::resize(crop, shrunk, small, 0, 0, cv::INTER_LINEAR);
  return shrunk;
}

void* leaked = nullptr;

}  // namespace

extern "C" {

// Stores random views of the given sizes and OpenCV types under index through setFrame, which
// refuses views that break the frame rule.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_putFrame(
    JNIEnv* jenv, jclass, jlong pool, jint index, jint grey_rows, jint grey_cols, jint grey_type,
    jint colour_rows, jint colour_cols, jint colour_type) {
  guardJni(jenv, [&] {
    cv::RNG rng(static_cast<unsigned>(index) + 1);
    handleToPointer<image_pool>(pool)->setFrame(
        index, randomView(grey_rows, grey_cols, grey_type, rng),
        randomView(colour_rows, colour_cols, colour_type, rng));
  });
}

// The raw bytes of both views, for comparing frames that the pool's own readers would refuse.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_rawBytes(
    JNIEnv* jenv, jclass, jlong pool, jint index) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    image_pool* p = handleToPointer<image_pool>(pool);
    cv::Mat grey = p->getGrey(index).clone(), colour = p->getImage(index).clone();
    cv::Mat both;
    cv::hconcat(grey.reshape(1, 1), colour.reshape(1, 1), both);
    return byteArrayFromMat(jenv, both);
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_canny(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jdouble threshold1,
    jdouble threshold2, jint aperture, jboolean l2gradient) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat edges;
    cv::Canny(greyFrom(jenv, grey, width, height), edges, threshold1, threshold2, aperture,
              l2gradient == JNI_TRUE);
    return byteArrayFromMat(jenv, edges);
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_convertNv21(
    JNIEnv* jenv, jclass, jbyteArray nv21, jint width, jint height, jboolean studio_range) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    return byteArrayFromMat(
        jenv, yuv_reference::bgrOfNv21(matFromByteArray(jenv, nv21, height / 2 * 3, width, CV_8UC1),
                                       studio_range == JNI_TRUE ? vistaloom::YuvRange::studio
                                                                : vistaloom::YuvRange::full));
  });
}

// RGBA rows of row_stride bytes (the last may end at its last pixel) as BGR, by OpenCV directly.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_rgbaToBgr(
    JNIEnv* jenv, jclass, jbyteArray rgba, jint width, jint height, jint row_stride) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat padded(height, row_stride, CV_8UC1, cv::Scalar(0));
    const cv::Mat bytes = matFromByteArray(jenv, rgba, 1, jenv->GetArrayLength(rgba), CV_8UC1);
    std::copy(bytes.data, bytes.data + bytes.cols, padded.data);
    cv::Mat bgr;
    cv::cvtColor(cv::Mat(height, width, CV_8UC4, padded.data, static_cast<std::size_t>(row_stride)),
                 bgr, cv::COLOR_RGBA2BGR);
    return byteArrayFromMat(jenv, bgr);
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_bgrToGrey(
    JNIEnv* jenv, jclass, jbyteArray bgr, jint width, jint height) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat grey;
    cv::cvtColor(bgrFrom(jenv, bgr, width, height), grey, cv::COLOR_BGR2GRAY);
    return byteArrayFromMat(jenv, grey);
  });
}

// Stores copies of the given grey and BGR bytes as frame index, as they are.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_putViews(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray grey, jbyteArray bgr, jint width,
    jint height) {
  guardJni(jenv, [&] {
    handleToPointer<image_pool>(pool)->setFrame(index, greyFrom(jenv, grey, width, height),
                                                bgrFrom(jenv, bgr, width, height));
  });
}

// The colour image with the line overlay drawn on it, computed from the grey bytes by the reference
// pipeline: OpenCV called directly.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_lineOverlay(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jbyteArray bgr) {
  return referenceOverlay(jenv, grey, width, height, bgr, reference::lineOverlay);
}

// The same for the circle overlay.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_circleOverlay(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jbyteArray bgr) {
  return referenceOverlay(jenv, grey, width, height, bgr, reference::circleOverlay);
}

// The BGR image with full-frame segments (x1, y1, x2, y2 each) drawn by the line overlay's rule,
// computed with OpenCV directly.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_drawStrokes(
    JNIEnv* jenv, jclass, jbyteArray bgr, jint width, jint height, jintArray segments, jint count) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat colour = bgrFrom(jenv, bgr, width, height);
    reference::drawStrokes(colour, resultsFrom<4, jint>(jenv, segments, count));
    return byteArrayFromMat(jenv, colour);
  });
}

// The same for full-frame circles (x, y, r each) and the circle overlay's marks.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_drawMarks(
    JNIEnv* jenv, jclass, jbyteArray bgr, jint width, jint height, jfloatArray circles,
    jint count) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat colour = bgrFrom(jenv, bgr, width, height);
    reference::drawMarks(colour, resultsFrom<3, jfloat>(jenv, circles, count));
    return byteArrayFromMat(jenv, colour);
  });
}

// The BGR image turned clockwise by 0, 90, 180 or 270 degrees and converted to RGBA, computed with
// OpenCV directly: cv::rotate, then cv::cvtColor(COLOR_BGR2RGBA); rows back to back.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_rotatedRgba(
    JNIEnv* jenv, jclass, jbyteArray bgr, jint width, jint height, jint degrees) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    const cv::Mat colour = bgrFrom(jenv, bgr, width, height);
    cv::Mat turned, rgba;
    switch (degrees) {
      case 0:
        turned = colour;
        break;
      case 90:
        cv::rotate(colour, turned, cv::ROTATE_90_CLOCKWISE);
        break;
      case 180:
        cv::rotate(colour, turned, cv::ROTATE_180);
        break;
      case 270:
        cv::rotate(colour, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        break;
      default:
        throw std::invalid_argument("rotation");
    }
    cv::cvtColor(turned, rgba, cv::COLOR_BGR2RGBA);
    return byteArrayFromMat(jenv, rgba);
  });
}

// What the line overlay's detector finds, in full-frame pixels: the reference pipeline's segments
// on the half-size copy, doubled.
JNIEXPORT jintArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_referenceSegments(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height) {
  return guardJni(jenv, jintArray{nullptr}, [&] {
    std::vector<cv::Vec4i> segments = reference::findSegments(greyFrom(jenv, grey, width, height));
    for (cv::Vec4i& s : segments) s *= 2;
    return intArrayOf(jenv, segments);
  });
}

// The same for the circle overlay's detector: centres and radii doubled.
JNIEXPORT jfloatArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_referenceCircles(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height) {
  return guardJni(jenv, jfloatArray{nullptr}, [&] {
    std::vector<cv::Vec3f> circles = reference::findCircles(greyFrom(jenv, grey, width, height));
    for (cv::Vec3f& c : circles) c *= 2.0f;
    return floatArrayOf(jenv, circles);
  });
}

// Canny then HoughLinesP, called directly on a copy of the crop shrunk by `factor`, with lengths
// given in the crop's pixels and divided by the factor; the segments come back in the crop's
// pixels, multiplied by it.
JNIEXPORT jintArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_cropSegments(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jint x, jint y, jint crop_width,
    jint crop_height, jint factor, jdouble canny_lower, jdouble canny_upper, jint aperture,
    jboolean l2, jdouble rho, jdouble theta, jint votes, jdouble min_length, jdouble max_gap) {
  return guardJni(jenv, jintArray{nullptr}, [&] {
    const cv::Mat working =
        croppedCopy(jenv, grey, width, height, x, y, crop_width, crop_height, factor);
    cv::Mat edges;
    cv::Canny(working, edges, canny_lower, canny_upper, aperture, l2 == JNI_TRUE);
    std::vector<cv::Vec4i> segments;
    cv::HoughLinesP(edges, segments, rho / factor, theta, votes, min_length / factor,
                    max_gap / factor);
    for (cv::Vec4i& s : segments) s *= factor;
    return intArrayOf(jenv, segments);
  });
}

// GaussianBlur then HoughCircles, called directly on a copy of the crop shrunk by `factor`. The
// centre distance and the radii are in the crop's pixels, divided by the factor, the radii widened
// to whole pixels (min down, max up); a NaN stands for the overlay's rule on the shrunk copy: an
// eighth of its height apart, radii from a 25th to a 6th of its width. The circles come back in
// the crop's pixels.
JNIEXPORT jfloatArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_cropCircles(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jint x, jint y, jint crop_width,
    jint crop_height, jint factor, jint blur_kernel, jdouble blur_sigma, jdouble dp,
    jdouble min_distance, jdouble canny_upper, jdouble votes, jdouble min_radius,
    jdouble max_radius) {
  return guardJni(jenv, jfloatArray{nullptr}, [&] {
    const cv::Mat working =
        croppedCopy(jenv, grey, width, height, x, y, crop_width, crop_height, factor);
    cv::Mat blurred;
    cv::GaussianBlur(working, blurred, cv::Size(blur_kernel, blur_kernel), blur_sigma, blur_sigma,
                     cv::BORDER_DEFAULT);
    const double distance = std::isnan(min_distance) ? working.rows / 8 : min_distance / factor;
    int low = working.cols / 25;
    int high = working.cols / 6;
    if (!std::isnan(min_radius)) {
      low = static_cast<int>(std::floor(min_radius / factor));
      high = static_cast<int>(std::ceil(max_radius / factor));
    }
    std::vector<cv::Vec3f> circles;
    cv::HoughCircles(blurred, circles, cv::HOUGH_GRADIENT, dp, distance, canny_upper, votes, low,
                     high);
    for (cv::Vec3f& c : circles) c *= static_cast<float>(factor);
    return floatArrayOf(jenv, circles);
  });
}

// The crop of the BGR image, turned clockwise by 0, 90, 180 or 270 degrees, then flipped left to
// right if mirrored, as RGBA, rows back to back: OpenCV's rotate, flip and cvtColor.
JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_framedRgba(
    JNIEnv* jenv, jclass, jbyteArray bgr, jint width, jint height, jint x, jint y, jint crop_width,
    jint crop_height, jint degrees, jboolean mirrored) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    const cv::Mat crop = bgrFrom(jenv, bgr, width, height)(cv::Rect(x, y, crop_width, crop_height));
    cv::Mat turned;
    switch (degrees) {
      case 0:
        turned = crop.clone();
        break;
      case 90:
        cv::rotate(crop, turned, cv::ROTATE_90_CLOCKWISE);
        break;
      case 180:
        cv::rotate(crop, turned, cv::ROTATE_180);
        break;
      case 270:
        cv::rotate(crop, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        break;
      default:
        throw std::invalid_argument("rotation");
    }
    if (mirrored == JNI_TRUE) cv::flip(turned, turned, 1);
    cv::Mat rgba;
    cv::cvtColor(turned, rgba, cv::COLOR_BGR2RGBA);
    return byteArrayFromMat(jenv, rgba);
  });
}

// OpenCV's Canny refuses floating-point input by raising an error inside libopencv_imgproc.
JNIEXPORT void JNICALL
Java_com_kestrin_vistaloom_testing_NativeTestSupport_raiseOpenCvError(JNIEnv* jenv, jclass) {
  guardJni(jenv, [] {
    cv::Mat floats(4, 4, CV_32FC1, 0.5f), edges;
    cv::Canny(floats, edges, 10, 100);
  });
}

JNIEXPORT void JNICALL
Java_com_kestrin_vistaloom_testing_NativeTestSupport_raiseBadAlloc(JNIEnv* jenv, jclass) {
  guardJni(jenv, [] { throw std::bad_alloc(); });
}

// Bytes of the C heap in use right now, over every arena, including chunks big enough to have been
// given their own mapping; -1 where the C library cannot say (mallinfo2 is glibc 2.33 and later).
JNIEXPORT jlong JNICALL
Java_com_kestrin_vistaloom_testing_NativeTestSupport_liveNativeBytes(JNIEnv*, jclass) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return static_cast<jlong>(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
}

// A leak on purpose, for showing that the soak's bound catches one. The block is written, so that
// the allocation cannot be left out, and chained to the previous one, never to be freed.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_leak(JNIEnv* jenv,
                                                                                 jclass,
                                                                                 jint bytes) {
  guardJni(jenv, [&] {
    void* block = std::malloc(static_cast<std::size_t>(bytes));
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0x5a, static_cast<std::size_t>(bytes));
    if (static_cast<std::size_t>(bytes) >= sizeof(void*)) {
      std::memcpy(block, &leaked, sizeof(void*));
    }
    leaked = block;
  });
}

}  // extern "C"
