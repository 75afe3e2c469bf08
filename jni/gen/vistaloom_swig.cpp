// The JNI entry points of libvistaloom.so, written by hand: the six that create, delete and run a
// Processor and read the feature types; those that hand the detectors' results to Java as data,
// from a pool's frame or from a grey plane where it lies, with the checks of their arguments that
// the Java value classes run when they are made; and OpenCV's thread count. The VM binds them by
// their symbol names alone to the static native methods of com.kestrin.vistaloom.jni.vistaloomJNI,
// which fixes those names; the file's folder and name are this project's layout. Each converts its
// arguments, delegates in one call, and through guardJni turns any C++ exception into a Java
// exception.
#include <vector>

#include <jni.h>
#include <opencv2/core/utility.hpp>

#include "Processor.h"
#include "find_arguments.h"
#include "java_results.h"
#include "jni_errors.h"
#include "jni_handle.h"
#include "pool_handle.h"

using vistaloom::circleOptionsFrom;
using vistaloom::Framing;
using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaBytes;
using vistaloom::JavaResults;
using vistaloom::lineOptionsFrom;
using vistaloom::objectFromHandle;
using vistaloom::pointerToHandle;
using vistaloom::poolFrom;

namespace {

// The processor behind a handle, as poolFrom gives the pool: a zero handle reaches Java as
// NullPointerException.
Processor& processorFrom(jlong handle) { return objectFromHandle<Processor>(handle, "Processor"); }

Framing framingFrom(jint crop_x, jint crop_y, jint crop_width, jint crop_height,
                    jint rotation_degrees, jboolean mirrored) {
  return Framing::fromJava(crop_x, crop_y, crop_width, crop_height, rotation_degrees,
                           mirrored == JNI_TRUE);
}

// One detector's results into dst for an entry: the options are checked first (the framing, made
// by the caller, already is; a bare rotation is the processor's to check), then the processor and
// dst, all before `find` looks at a frame or a plane and runs the detector. `find` returns false
// for a missing frame, which gives -1.
template <class Result, class Options, class Array, class Find>
jint findInto(JNIEnv* jenv, jlong processor, const Options& options, jobject buffer, Array array,
              jint start, jint room, jboolean swap_bytes, Find&& find) {
  vistaloom::checkOptions(options);
  Processor& finder = processorFrom(processor);
  JavaResults<typename Result::value_type> dst(jenv, buffer, array, start, room,
                                               swap_bytes == JNI_TRUE);
  std::vector<Result> results;
  if (!find(finder, results)) return jint{-1};
  return dst.write(results);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1CANNY_1get(JNIEnv*,
                                                                                      jclass) {
  return vistaloom::DETECT_CANNY;
}

JNIEXPORT jint JNICALL
Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1LINES_1get(JNIEnv*, jclass) {
  return vistaloom::DETECT_HOUGH_LINES;
}

JNIEXPORT jint JNICALL
Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1CIRCLES_1get(JNIEnv*, jclass) {
  return vistaloom::DETECT_HOUGH_CIRCLES;
}

JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_new_1Processor(JNIEnv* jenv,
                                                                                   jclass) {
  return guardJni(jenv, jlong{0}, [] { return pointerToHandle(new Processor()); });
}

// A zero handle deletes nothing.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_delete_1Processor(
    JNIEnv* jenv, jclass, jlong processor) {
  guardJni(jenv, [&] { delete handleToPointer<Processor>(processor); });
}

// The Java objects that wrap the two handles come with them and are not needed here.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1processImage(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint feature_type) {
  guardJni(jenv, [&] {
    processorFrom(processor).processImage(input_idx, &poolFrom(pool), feature_type);
  });
}

// The results go into dst (the array, or else the buffer: its memory when the VM hands that out,
// otherwise through its put) from element `start`, with `room` elements to fill; swap_bytes says a
// direct buffer's byte order is not the machine's. Returns the number found, or -1 when the pool
// holds no frame under input_idx. dst is checked before the detector runs and written only after.
JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLines(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint rotation_degrees, jobject buffer, jintArray array, jint start, jint room,
    jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    return findInto<cv::Vec4i>(
        jenv, processor, vistaloom::LineOptions{}, buffer, array, start, room, swap_bytes,
        [&](Processor& finder, std::vector<cv::Vec4i>& segments) {
          return finder.findLines(input_idx, &poolFrom(pool), rotation_degrees, segments);
        });
  });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCircles(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint rotation_degrees, jobject buffer, jfloatArray array, jint start, jint room,
    jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    return findInto<cv::Vec3f>(
        jenv, processor, vistaloom::CircleOptions{}, buffer, array, start, room, swap_bytes,
        [&](Processor& finder, std::vector<cv::Vec3f>& circles) {
          return finder.findCircles(input_idx, &poolFrom(pool), rotation_degrees, circles);
        });
  });
}

// The framing comes as its parts, a crop of all zeros standing for the whole frame, and the options
// as theirs (find_arguments.h). The pool forms return -1 for a missing frame.
JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLinesFramed(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint crop_x, jint crop_y, jint crop_width, jint crop_height, jint rotation_degrees,
    jboolean mirrored, jint scale, jdouble canny_lower, jdouble canny_upper, jint canny_aperture,
    jboolean canny_l2, jdouble distance_resolution, jdouble angle_resolution, jint votes,
    jdouble min_length, jdouble max_gap, jobject buffer, jintArray array, jint start, jint room,
    jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    const Framing framing =
        framingFrom(crop_x, crop_y, crop_width, crop_height, rotation_degrees, mirrored);
    const auto options =
        lineOptionsFrom(scale, canny_lower, canny_upper, canny_aperture, canny_l2,
                        distance_resolution, angle_resolution, votes, min_length, max_gap);
    return findInto<cv::Vec4i>(jenv, processor, options, buffer, array, start, room, swap_bytes,
                               [&](Processor& finder, std::vector<cv::Vec4i>& segments) {
                                 return finder.findLines(input_idx, &poolFrom(pool), framing,
                                                         options, segments);
                               });
  });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCirclesFramed(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint crop_x, jint crop_y, jint crop_width, jint crop_height, jint rotation_degrees,
    jboolean mirrored, jint scale, jint blur_kernel, jdouble blur_sigma, jdouble dp,
    jboolean has_min_distance, jdouble min_distance, jdouble canny_upper, jdouble votes,
    jboolean has_radii, jdouble min_radius, jdouble max_radius, jobject buffer, jfloatArray array,
    jint start, jint room, jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    const Framing framing =
        framingFrom(crop_x, crop_y, crop_width, crop_height, rotation_degrees, mirrored);
    const auto options =
        circleOptionsFrom(scale, blur_kernel, blur_sigma, dp, has_min_distance, min_distance,
                          canny_upper, votes, has_radii, min_radius, max_radius);
    return findInto<cv::Vec3f>(jenv, processor, options, buffer, array, start, room, swap_bytes,
                               [&](Processor& finder, std::vector<cv::Vec3f>& circles) {
                                 return finder.findCircles(input_idx, &poolFrom(pool), framing,
                                                           options, circles);
                               });
  });
}

// The grey plane comes as a direct buffer or else a byte[] region (JavaBytes), read in place or by
// region for this call alone (find_arguments.h). Returns the number found.
JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLinesInPlane(
    JNIEnv* jenv, jclass, jlong processor, jobject, jobject plane_direct, jbyteArray plane_array,
    jint plane_start, jint plane_length, jint width, jint height, jint row_stride, jint crop_x,
    jint crop_y, jint crop_width, jint crop_height, jint rotation_degrees, jboolean mirrored,
    jint scale, jdouble canny_lower, jdouble canny_upper, jint canny_aperture, jboolean canny_l2,
    jdouble distance_resolution, jdouble angle_resolution, jint votes, jdouble min_length,
    jdouble max_gap, jobject buffer, jintArray array, jint start, jint room, jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    const Framing framing =
        framingFrom(crop_x, crop_y, crop_width, crop_height, rotation_degrees, mirrored);
    const auto options =
        lineOptionsFrom(scale, canny_lower, canny_upper, canny_aperture, canny_l2,
                        distance_resolution, angle_resolution, votes, min_length, max_gap);
    return findInto<cv::Vec4i>(
        jenv, processor, options, buffer, array, start, room, swap_bytes,
        [&](Processor& finder, std::vector<cv::Vec4i>& segments) {
          const JavaBytes bytes(jenv, plane_direct, plane_array, plane_start, plane_length, "y");
          const auto plane = vistaloom::greyPlaneFrom(bytes, width, height, row_stride, framing);
          finder.findLines(plane.grey, plane.framing, options, segments);
          return true;
        });
  });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCirclesInPlane(
    JNIEnv* jenv, jclass, jlong processor, jobject, jobject plane_direct, jbyteArray plane_array,
    jint plane_start, jint plane_length, jint width, jint height, jint row_stride, jint crop_x,
    jint crop_y, jint crop_width, jint crop_height, jint rotation_degrees, jboolean mirrored,
    jint scale, jint blur_kernel, jdouble blur_sigma, jdouble dp, jboolean has_min_distance,
    jdouble min_distance, jdouble canny_upper, jdouble votes, jboolean has_radii,
    jdouble min_radius, jdouble max_radius, jobject buffer, jfloatArray array, jint start,
    jint room, jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    const Framing framing =
        framingFrom(crop_x, crop_y, crop_width, crop_height, rotation_degrees, mirrored);
    const auto options =
        circleOptionsFrom(scale, blur_kernel, blur_sigma, dp, has_min_distance, min_distance,
                          canny_upper, votes, has_radii, min_radius, max_radius);
    return findInto<cv::Vec3f>(
        jenv, processor, options, buffer, array, start, room, swap_bytes,
        [&](Processor& finder, std::vector<cv::Vec3f>& circles) {
          const JavaBytes bytes(jenv, plane_direct, plane_array, plane_start, plane_length, "y");
          const auto plane = vistaloom::greyPlaneFrom(bytes, width, height, row_stride, framing);
          finder.findCircles(plane.grey, plane.framing, options, circles);
          return true;
        });
  });
}

// The value classes' own checks, run when one is made, so that a bad value is refused where the
// app wrote it; the calls above run the same checks again.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkFraming(
    JNIEnv* jenv, jclass, jboolean cropped, jint crop_x, jint crop_y, jint crop_width,
    jint crop_height, jint rotation_degrees, jboolean mirrored) {
  guardJni(jenv, [&] {
    Framing::fromJava(crop_x, crop_y, crop_width, crop_height, rotation_degrees,
                      mirrored == JNI_TRUE, cropped == JNI_TRUE);
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkLineOptions(
    JNIEnv* jenv, jclass, jint scale, jdouble canny_lower, jdouble canny_upper, jint canny_aperture,
    jboolean canny_l2, jdouble distance_resolution, jdouble angle_resolution, jint votes,
    jdouble min_length, jdouble max_gap) {
  guardJni(jenv, [&] {
    vistaloom::checkOptions(lineOptionsFrom(scale, canny_lower, canny_upper, canny_aperture,
                                            canny_l2, distance_resolution, angle_resolution, votes,
                                            min_length, max_gap));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_checkCircleOptions(
    JNIEnv* jenv, jclass, jint scale, jint blur_kernel, jdouble blur_sigma, jdouble dp,
    jboolean has_min_distance, jdouble min_distance, jdouble canny_upper, jdouble votes,
    jboolean has_radii, jdouble min_radius, jdouble max_radius) {
  guardJni(jenv, [&] {
    vistaloom::checkOptions(circleOptionsFrom(scale, blur_kernel, blur_sigma, dp, has_min_distance,
                                              min_distance, canny_upper, votes, has_radii,
                                              min_radius, max_radius));
  });
}

// OpenCV's thread pool is the process's: what these set and read holds for every caller of OpenCV,
// the pool's RGBA turns among them.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_setThreads(JNIEnv* jenv, jclass,
                                                                              jint count) {
  guardJni(jenv, [&] {
    if (count < 0) {
      throw std::invalid_argument("thread count must be at least 0, got " + std::to_string(count));
    }
    cv::setNumThreads(count);
  });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_getThreads(JNIEnv* jenv,
                                                                              jclass) {
  return guardJni(jenv, jint{1}, [] { return static_cast<jint>(cv::getNumThreads()); });
}

}  // extern "C"
