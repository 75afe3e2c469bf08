// JNI binding of the frame pool for com.kestrin.vistaloom.jni.image_poolJNI: create and free a
// pool, read its frames' pixels back, remove them (frames come in through
// image_pool_intake_jni.cpp).
#include <climits>
#include <cstdint>
#include <string>

#include <jni.h>
#include <opencv2/core.hpp>

#include "image_pool.h"
#include "jni_errors.h"
#include "jni_handle.h"
#include "pool_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaExceptionPending;
using vistaloom::pointerToHandle;
using vistaloom::poolFrom;

namespace {

// The view's bytes row by row, or null when the pool has no such frame.
jbyteArray arrayFromMat(JNIEnv* jenv, const cv::Mat& view) {
  if (view.empty()) return nullptr;
  const std::int64_t row_bytes = static_cast<std::int64_t>(view.cols) * view.elemSize();
  const std::int64_t total = row_bytes * view.rows;
  if (view.dims != 2 || total > INT_MAX) {
    throw std::invalid_argument("frame view cannot be returned as a Java byte array");
  }
  jbyteArray array = jenv->NewByteArray(static_cast<jsize>(total));
  if (array == nullptr) throw JavaExceptionPending();
  for (int y = 0; y < view.rows; ++y) {
    jenv->SetByteArrayRegion(array, static_cast<jsize>(y * row_bytes),
                             static_cast<jsize>(row_bytes),
                             reinterpret_cast<const jbyte*>(view.ptr(y)));
  }
  return array;
}

}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_new_1image_1pool(JNIEnv* jenv,
                                                                                       jclass) {
  return guardJni(jenv, jlong{0}, [] { return pointerToHandle(new image_pool()); });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_delete_1image_1pool(
    JNIEnv* jenv, jclass, jlong pool) {
  guardJni(jenv, [&] { delete handleToPointer<image_pool>(pool); });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_removeFrame(JNIEnv* jenv,
                                                                                 jclass, jlong pool,
                                                                                 jint index) {
  guardJni(jenv, [&] { poolFrom(pool).removeFrame(index); });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_getCount(JNIEnv* jenv, jclass,
                                                                              jlong pool) {
  return guardJni(jenv, jint{0}, [&] { return static_cast<jint>(poolFrom(pool).getCount()); });
}

// {width, height} of the frame's grey image, or null when the pool has no such frame.
JNIEXPORT jintArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_frameSize(JNIEnv* jenv,
                                                                                    jclass,
                                                                                    jlong pool,
                                                                                    jint index) {
  return guardJni(jenv, jintArray{nullptr}, [&]() -> jintArray {
    const cv::Mat grey = poolFrom(pool).getGrey(index);
    if (grey.empty()) return nullptr;
    const jint size[2] = {grey.cols, grey.rows};
    jintArray result = jenv->NewIntArray(2);
    if (result == nullptr) throw JavaExceptionPending();
    jenv->SetIntArrayRegion(result, 0, 2, size);
    return result;
  });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readGrey(JNIEnv* jenv,
                                                                                    jclass,
                                                                                    jlong pool,
                                                                                    jint index) {
  return guardJni(jenv, jbyteArray{nullptr},
                  [&] { return arrayFromMat(jenv, poolFrom(pool).getGrey(index)); });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readColour(JNIEnv* jenv,
                                                                                      jclass,
                                                                                      jlong pool,
                                                                                      jint index) {
  return guardJni(jenv, jbyteArray{nullptr},
                  [&] { return arrayFromMat(jenv, poolFrom(pool).getImage(index)); });
}

}  // extern "C"
