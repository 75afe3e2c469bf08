// JNI binding of the frame pool's intake for com.kestrin.vistaloom.jni.image_poolJNI: frames from
// byte arrays, and from ByteBuffers (direct, or heap as an array region; see ByteRanges.java) as
// NV21, as the three planes of YUV_420_888, and as RGBA. Each entry checks the frame size first,
// then the Java ranges; then the pool checks the planes and copies from them: a direct buffer in
// place, a byte[] through Get<Type>ArrayRegion (java_ranges.h), which pins nothing, so that the
// collector never waits for an intake, however long it waits for its frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include <jni.h>

#include "frame_checks.h"
#include "image_pool.h"
#include "image_pool_planes.h"
#include "java_bytes.h"
#include "java_ranges.h"
#include "jni_errors.h"
#include "nv21_packing.h"
#include "pool_handle.h"

using vistaloom::checkFrameSize;
using vistaloom::checkSourceSize;
using vistaloom::guardJni;
using vistaloom::JavaArray;
using vistaloom::JavaBytes;
using vistaloom::NullArgumentError;
using vistaloom::Plane;
using vistaloom::planeOver;
using vistaloom::poolFrom;
using vistaloom::Yuv420Planes;

namespace {

std::uint64_t nv21Bytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) / 2 * 3;
}

// A contiguous NV21 range as its three planes.
Yuv420Planes nv21PlanesOver(const JavaBytes& bytes, const JavaArray& array, int width, int height) {
  return vistaloom::nv21Planes(
      planeOver(bytes, array, width, 1, "nv21", "row stride", "pixel stride"), width, height);
}

jsize arrayLength(JNIEnv* jenv, jbyteArray data, const char* format) {
  if (data == nullptr) throw NullArgumentError(std::string(format) + " frame data is null");
  return jenv->GetArrayLength(data);
}

std::uint64_t bgrBytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * 3 * static_cast<std::uint64_t>(height);
}

// A frame format that arrives as one whole byte[] of exactly bytes(width, height) bytes.
struct ArrayFormat {
  const char* name;
  const char* argument;
  bool even;
  std::uint64_t (*bytes)(int width, int height);
};

constexpr ArrayFormat kNv21Array{"NV21", "nv21", true, nv21Bytes};
constexpr ArrayFormat kBgrArray{"BGR", "bgr", false, bgrBytes};

// Checks the frame size, then the array's length, then hands the array to
// store(pool, bytes, array).
template <class Store>
void addFromArray(JNIEnv* jenv, jlong pool, jbyteArray data, jint width, jint height,
                  const ArrayFormat& format, Store&& store) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize(format.name, width, height, format.even);
    const jsize length = arrayLength(jenv, data, format.name);
    checkSourceSize(format.name, width, height, format.bytes(width, height),
                    static_cast<std::size_t>(length), true);
    const JavaBytes bytes(jenv, nullptr, data, 0, length, format.argument);
    store(target, bytes, JavaArray(bytes));
  });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  addFromArray(jenv, pool, data, width, height, kNv21Array,
               [&](image_pool& target, const JavaBytes& bytes, const JavaArray& array) {
                 target.addYuv420(index, width, height,
                                  nv21PlanesOver(bytes, array, width, height));
               });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addBGR(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  addFromArray(jenv, pool, data, width, height, kBgrArray,
               [&](image_pool& target, const JavaBytes& bytes, const JavaArray& array) {
                 target.addBgr(
                     index, width, height,
                     planeOver(bytes, array, 3 * width, 3, "bgr", "row stride", "pixel stride"));
               });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21Buffer(
    JNIEnv* jenv, jclass, jlong pool, jint index, jobject direct, jbyteArray array, jint start,
    jint length, jint width, jint height) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize("NV21", width, height, true);
    const JavaBytes bytes(jenv, direct, array, start, length, "nv21");
    checkSourceSize("NV21", width, height, nv21Bytes(width, height), bytes.size(), false);
    target.addYuv420(index, width, height, nv21PlanesOver(bytes, JavaArray(bytes), width, height));
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addYuv420(
    JNIEnv* jenv, jclass, jlong pool, jint index, jint width, jint height, jobject y_direct,
    jbyteArray y_array, jint y_start, jint y_length, jint y_row_stride, jobject u_direct,
    jbyteArray u_array, jint u_start, jint u_length, jobject v_direct, jbyteArray v_array,
    jint v_start, jint v_length, jint uv_row_stride, jint uv_pixel_stride) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize("YUV420", width, height, true);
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
    target.addYuv420(index, width, height, planes);
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addRgba(
    JNIEnv* jenv, jclass, jlong pool, jint index, jobject direct, jbyteArray array, jint start,
    jint length, jint width, jint height, jint row_stride) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize("RGBA", width, height, false);
    const JavaBytes bytes(jenv, direct, array, start, length, "rgba");
    target.addRgba(
        index, width, height,
        planeOver(bytes, JavaArray(bytes), row_stride, 4, "rgba", "rowStride", "pixel stride"));
  });
}

}  // extern "C"
