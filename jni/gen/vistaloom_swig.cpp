// JNI entry points bound by name to the static native methods of
// com.kestrin.vistaloom.jni.vistaloomJNI. Each converts its arguments, delegates, and turns any C++
// exception into a Java exception.
#include <jni.h>

#include "Processor.h"
#include "jni_errors.h"
#include "jni_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::objectFromHandle;
using vistaloom::pointerToHandle;

extern "C" {

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1CANNY_1get(JNIEnv* jenv,
                                                                                      jclass jcls) {
  (void)jenv;
  (void)jcls;
  return static_cast<jint>(DETECT_CANNY);
}

JNIEXPORT jint JNICALL
Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1LINES_1get(JNIEnv* jenv, jclass jcls) {
  (void)jenv;
  (void)jcls;
  return static_cast<jint>(DETECT_HOUGH_LINES);
}

JNIEXPORT jint JNICALL
Java_com_kestrin_vistaloom_jni_vistaloomJNI_DETECT_1HOUGH_1CIRCLES_1get(JNIEnv* jenv, jclass jcls) {
  (void)jenv;
  (void)jcls;
  return static_cast<jint>(DETECT_HOUGH_CIRCLES);
}

JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_new_1Processor(JNIEnv* jenv,
                                                                                   jclass jcls) {
  (void)jcls;
  return guardJni(jenv, jlong{0}, [] {
    jlong jresult = 0;
    Processor* result = new Processor();
    jresult = pointerToHandle(result);
    return jresult;
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_delete_1Processor(JNIEnv* jenv,
                                                                                     jclass jcls,
                                                                                     jlong jarg1) {
  (void)jcls;
  guardJni(jenv, [&] {
    Processor* arg1 = handleToPointer<Processor>(jarg1);
    delete arg1;
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1processImage(
    JNIEnv* jenv, jclass jcls, jlong jarg1, jobject jarg1_, jint jarg2, jlong jarg3, jobject jarg3_,
    jint jarg4) {
  (void)jcls;
  (void)jarg1_;
  (void)jarg3_;
  guardJni(jenv, [&] {
    Processor* arg1 = &objectFromHandle<Processor>(jarg1, "Processor");
    int arg2 = static_cast<int>(jarg2);
    image_pool* arg3 = &objectFromHandle<image_pool>(jarg3, "image_pool");
    int arg4 = static_cast<int>(jarg4);
    arg1->processImage(arg2, arg3, arg4);
  });
}

}  // extern "C"
