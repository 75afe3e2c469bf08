// Native helpers for the Java tests: frames no camera would deliver, expected images computed by
// OpenCV directly, and errors raised on purpose to exercise the translation into Java exceptions.
#include <new>

#include <jni.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image_pool.h"
#include "jni_errors.h"
#include "jni_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaExceptionPending;

namespace {

cv::Mat randomView(int rows, int cols, int type, cv::RNG& rng) {
  cv::Mat view(rows, cols, type);
  rng.fill(view, cv::RNG::UNIFORM, 0, 256);
  return view;
}

cv::Mat matFromArray(JNIEnv* jenv, jbyteArray data, int rows, int cols) {
  cv::Mat mat(rows, cols, CV_8UC1);
  if (jenv->GetArrayLength(data) != rows * cols) throw std::invalid_argument("size mismatch");
  jenv->GetByteArrayRegion(data, 0, rows * cols, reinterpret_cast<jbyte*>(mat.data));
  if (jenv->ExceptionCheck()) throw JavaExceptionPending();
  return mat;
}

jbyteArray arrayFromMat(JNIEnv* jenv, const cv::Mat& mat) {
  const cv::Mat bytes = mat.isContinuous() ? mat : mat.clone();
  const jsize length = static_cast<jsize>(bytes.total() * bytes.elemSize());
  jbyteArray array = jenv->NewByteArray(length);
  if (array == nullptr) throw JavaExceptionPending();
  jenv->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes.data));
  return array;
}

}  // namespace

extern "C" {

// Stores random views of the given sizes and OpenCV types under index, with no checks.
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
    return arrayFromMat(jenv, both);
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_canny(
    JNIEnv* jenv, jclass, jbyteArray grey, jint width, jint height, jdouble threshold1,
    jdouble threshold2, jint aperture, jboolean l2gradient) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat edges;
    cv::Canny(matFromArray(jenv, grey, height, width), edges, threshold1, threshold2, aperture,
              l2gradient == JNI_TRUE);
    return arrayFromMat(jenv, edges);
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_testing_NativeTestSupport_nv21ToBgr(
    JNIEnv* jenv, jclass, jbyteArray nv21, jint width, jint height) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    cv::Mat bgr;
    cv::cvtColor(matFromArray(jenv, nv21, height / 2 * 3, width), bgr, cv::COLOR_YUV2BGR_NV21);
    return arrayFromMat(jenv, bgr);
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

}  // extern "C"
