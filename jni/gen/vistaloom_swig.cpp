// The JNI entry points of libvistaloom.so, written by hand: the six that create, delete and run a
// Processor and read the feature types, and the two that hand the overlays' results to Java as
// data. The VM binds them by their symbol names alone to the static native methods of
// com.kestrin.vistaloom.jni.vistaloomJNI, which fixes those names; the file's folder and name are
// this project's layout. Each converts its arguments, delegates in one call, and through guardJni
// turns any C++ exception into a Java exception.
#include <vector>

#include <jni.h>

#include "Processor.h"
#include "java_results.h"
#include "jni_errors.h"
#include "jni_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaResults;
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

// The results go into dst (the array, or else the buffer: its memory when the VM hands that out,
// otherwise through its put) from element `start`, with `room` elements to fill; swap_bytes says a
// direct buffer's byte order is not the machine's. Returns the number found, or -1 when the pool
// holds no frame under input_idx. dst is checked before the detector runs and written only after.
JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findLines(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint rotation_degrees, jobject buffer, jintArray array, jint start, jint room,
    jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    Processor& finder = objectFromHandle<Processor>(processor, "Processor");
    image_pool& frames = objectFromHandle<image_pool>(pool, "image_pool");
    JavaResults<jint> dst(jenv, buffer, array, start, room, swap_bytes == JNI_TRUE);
    std::vector<cv::Vec4i> segments;
    if (!finder.findLines(input_idx, &frames, rotation_degrees, segments)) return jint{-1};
    return dst.write(segments);
  });
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_vistaloomJNI_Processor_1findCircles(
    JNIEnv* jenv, jclass, jlong processor, jobject, jint input_idx, jlong pool, jobject,
    jint rotation_degrees, jobject buffer, jfloatArray array, jint start, jint room,
    jboolean swap_bytes) {
  return guardJni(jenv, jint{-1}, [&] {
    Processor& finder = objectFromHandle<Processor>(processor, "Processor");
    image_pool& frames = objectFromHandle<image_pool>(pool, "image_pool");
    JavaResults<jfloat> dst(jenv, buffer, array, start, room, swap_bytes == JNI_TRUE);
    std::vector<cv::Vec3f> circles;
    if (!finder.findCircles(input_idx, &frames, rotation_degrees, circles)) return jint{-1};
    return dst.write(circles);
  });
}

}  // extern "C"
