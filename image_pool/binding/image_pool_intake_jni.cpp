// JNI binding of the frame pool's intake for com.kestrin.vistaloom.jni.image_poolJNI: frames from
// byte arrays, and from ByteBuffers (direct, or heap as an array region; see ByteRanges.java) as
// NV21, as the three planes of YUV_420_888, and as RGBA. Each entry only converts: JavaBytes checks
// the Java ranges, then the pool checks the frame size, the source's bytes and the planes
// (frame_checks.h) and copies from them: a direct buffer in place, a byte[] through
// Get<Type>ArrayRegion (java_ranges.h), which pins nothing, so that the collector never waits for
// an intake, however long it waits for its frame. The pool's wrapper object, passed after its
// handle, is not used here: being an argument keeps it reachable until the call returns.
#include <jni.h>

#include "image_pool.h"
#include "image_pool_planes.h"
#include "java_bytes.h"
#include "java_ranges.h"
#include "jni_errors.h"
#include "pool_handle.h"

using vistaloom::guardJni;
using vistaloom::JavaArray;
using vistaloom::JavaBytes;
using vistaloom::packedOver;
using vistaloom::planeOver;
using vistaloom::poolFrom;
using vistaloom::SourceSize;
using vistaloom::Yuv420Planes;

namespace {

vistaloom::YuvRange rangeOf(jboolean studio_range) {
  return studio_range == JNI_TRUE ? vistaloom::YuvRange::studio : vistaloom::YuvRange::full;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jbyteArray data, jint width, jint height,
    jboolean studio_range) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    const JavaBytes bytes(jenv, data, "NV21 frame data");
    target.addNV21(index, width, height, packedOver(bytes, JavaArray(bytes), "nv21"),
                   SourceSize::exact, rangeOf(studio_range));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addBGR(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jbyteArray data, jint width,
    jint height) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    const JavaBytes bytes(jenv, data, "BGR frame data");
    target.addBgr(index, width, height, packedOver(bytes, JavaArray(bytes), "bgr"),
                  SourceSize::exact);
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21Buffer(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint length, jint width, jint height, jboolean studio_range) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    const JavaBytes bytes(jenv, direct, array, start, length, "nv21");
    target.addNV21(index, width, height, packedOver(bytes, JavaArray(bytes), "nv21"),
                   SourceSize::atLeast, rangeOf(studio_range));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addYuv420(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jint width, jint height,
    jobject y_direct, jbyteArray y_array, jint y_start, jint y_length, jint y_row_stride,
    jobject u_direct, jbyteArray u_array, jint u_start, jint u_length, jobject v_direct,
    jbyteArray v_array, jint v_start, jint v_length, jint uv_row_stride, jint uv_pixel_stride,
    jboolean studio_range) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    const JavaBytes y(jenv, y_direct, y_array, y_start, y_length, "y");
    const JavaBytes u(jenv, u_direct, u_array, u_start, u_length, "u");
    const JavaBytes v(jenv, v_direct, v_array, v_start, v_length, "v");
    const JavaArray y_bytes(y);
    const JavaArray u_bytes(u);
    const JavaArray v_bytes(v);
    Yuv420Planes planes;
    planes.y = planeOver(y, y_bytes, y_row_stride, 1, "y", "yRowStride", "y pixel stride");
    // Chroma interleaved in one array is then read as such, in one pass.
    planes.u = planeOver(u, u.sameArrayAs(v) ? v_bytes : u_bytes, uv_row_stride, uv_pixel_stride,
                         "u", "uvRowStride", "uvPixelStride");
    planes.v =
        planeOver(v, v_bytes, uv_row_stride, uv_pixel_stride, "v", "uvRowStride", "uvPixelStride");
    target.addYuv420(index, width, height, planes, rangeOf(studio_range));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addRgba(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint length, jint width, jint height, jint row_stride) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    const JavaBytes bytes(jenv, direct, array, start, length, "rgba");
    target.addRgba(index, width, height,
                   planeOver(bytes, JavaArray(bytes), row_stride, vistaloom::kRgbaPixelBytes,
                             "rgba", "rowStride", "pixel stride"));
  });
}

}  // extern "C"
