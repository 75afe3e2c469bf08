// JNI binding of the frame pool for com.kestrin.vistaloom.jni.image_poolJNI: create and free a
// pool, add frames from Java byte arrays, read their pixels back, remove them.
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
using vistaloom::NullArgumentError;
using vistaloom::pointerToHandle;
using vistaloom::poolFrom;

namespace {

// Copies a Java array that must hold exactly rows x cols bytes into a new matrix, so that a wrong
// width or height is reported instead of read past the end of the array.
cv::Mat matFromArray(JNIEnv* jenv, jbyteArray data, int width, int height, int rows, int cols,
                     const char* format) {
  if (data == nullptr) throw NullArgumentError(std::string(format) + " frame data is null");
  const std::int64_t expected = static_cast<std::int64_t>(rows) * cols;
  const jsize length = jenv->GetArrayLength(data);
  if (expected != length) {
    throw std::invalid_argument(std::string(format) + " frame of " + std::to_string(width) + "x" +
                                std::to_string(height) + " needs " + std::to_string(expected) +
                                " bytes, the array holds " + std::to_string(length));
  }
  cv::Mat mat(rows, cols, CV_8UC1);
  jenv->GetByteArrayRegion(data, 0, length, reinterpret_cast<jbyte*>(mat.data));
  if (jenv->ExceptionCheck()) throw JavaExceptionPending();
  return mat;
}

void checkDimensions(int width, int height, const char* format) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(std::string(format) + " frame size must be positive, got " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  if (static_cast<std::int64_t>(width) * height * 3 > INT_MAX) {
    throw std::invalid_argument(std::string(format) + " frame of " + std::to_string(width) + "x" +
                                std::to_string(height) + " is larger than a Java array can hold");
  }
}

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

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkDimensions(width, height, "NV21");
    if (width % 2 != 0 || height % 2 != 0) {
      throw std::invalid_argument("NV21 frame size must be even, got " + std::to_string(width) +
                                  "x" + std::to_string(height));
    }
    target.addYUVMat(index, matFromArray(jenv, data, width, height, height / 2 * 3, width, "NV21"));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addBGR(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkDimensions(width, height, "BGR");
    const cv::Mat bytes = matFromArray(jenv, data, width, height, height, width * 3, "BGR");
    target.addImage(index, bytes.reshape(3));
  });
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
