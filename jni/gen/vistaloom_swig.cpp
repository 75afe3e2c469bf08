// The six JNI entry points of libvistaloom.so, written by hand. The VM binds them by name to the
// static native methods of com.kestrin.vistaloom.jni.vistaloomJNI, and that Java binding fixes this
// file's folder and name as well as the entry points' names. Each converts its arguments,
// delegates in one call, and through guardJni turns any C++ exception into a Java exception.
#include <jni.h>

#include "Processor.h"
#include "jni_errors.h"
#include "jni_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::objectFromHandle;
using vistaloom::pointerToHandle;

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
    objectFromHandle<Processor>(processor, "Processor")
        .processImage(input_idx, &objectFromHandle<image_pool>(pool, "image_pool"), feature_type);
  });
}

}  // extern "C"
