// JNI binding of the frame pool for com.kestrin.vistaloom.jni.image_poolJNI: create and free a
// pool, read its frames' pixels back, remove them (frames come in through
// image_pool_intake_jni.cpp).
#include <jni.h>
#include <opencv2/core.hpp>

#include "image_pool.h"
#include "java_arrays.h"
#include "jni_errors.h"
#include "jni_handle.h"
#include "pool_handle.h"

using vistaloom::byteArrayFromMat;
using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaExceptionPending;
using vistaloom::pointerToHandle;
using vistaloom::poolFrom;

namespace {

// The view's bytes row by row, or null when the pool has no such frame.
jbyteArray readView(JNIEnv* jenv, jlong pool, jint index, cv::Mat (image_pool::*view)(int)) {
  return guardJni(jenv, jbyteArray{nullptr}, [&]() -> jbyteArray {
    const cv::Mat image = (poolFrom(pool).*view)(index);
    return image.empty() ? nullptr : byteArrayFromMat(jenv, image);
  });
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
  return readView(jenv, pool, index, &image_pool::getGrey);
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readColour(JNIEnv* jenv,
                                                                                      jclass,
                                                                                      jlong pool,
                                                                                      jint index) {
  return readView(jenv, pool, index, &image_pool::getImage);
}

}  // extern "C"
