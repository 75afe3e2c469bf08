// JNI binding of the frame pool for com.kestrin.vistaloom.jni.image_poolJNI: create and free a
// pool, read its frames' pixels back as new arrays, remove them (frames come in through
// image_pool_intake_jni.cpp). Every method that works on a pool takes its wrapper object after the
// handle, unused here: an argument stays reachable until the native method returns, which keeps the
// wrapper's reclaimer from freeing the pool under the call.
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

// image_poolJNI.Probe.loaded: NativeLibraries calls it to tell whether this library is bound.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_00024Probe_loaded(JNIEnv*,
                                                                                       jclass) {}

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
                                                                                 jobject,
                                                                                 jint index) {
  guardJni(jenv, [&] { poolFrom(pool).removeFrame(index); });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_getCount(JNIEnv* jenv, jclass,
                                                                              jlong pool, jobject) {
  return guardJni(jenv, jint{0}, [&] { return static_cast<jint>(poolFrom(pool).getCount()); });
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readGrey(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index) {
  return readView(jenv, pool, index, &image_pool::getGrey);
}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readColour(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index) {
  return readView(jenv, pool, index, &image_pool::getImage);
}

}  // extern "C"
