// JNI binding of the frame pool's intake for com.kestrin.vistaloom.jni.image_poolJNI: frames from
// byte arrays, and from ByteBuffers (direct, or heap as an array region; see ByteRanges.java) as
// NV21, as the three planes of YUV_420_888, and as RGBA. Each entry checks the frame size first,
// then the Java ranges (which needs the VM); then the ranges are pinned and the pool checks the
// planes and copies from them, with no JNI call until they are released.
#include <cstddef>
#include <cstdint>
#include <string>

#include <jni.h>

#include "frame_checks.h"
#include "image_pool.h"
#include "image_pool_planes.h"
#include "java_bytes.h"
#include "jni_errors.h"
#include "nv21_packing.h"
#include "pool_handle.h"

using vistaloom::checkFrameSize;
using vistaloom::checkSourceSize;
using vistaloom::guardJni;
using vistaloom::JavaBytes;
using vistaloom::NullArgumentError;
using vistaloom::Plane;
using vistaloom::poolFrom;
using vistaloom::Yuv420Planes;

namespace {

constexpr JavaBytes::Access kRead = JavaBytes::Access::read;

std::uint64_t nv21Bytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) / 2 * 3;
}

// The pinned range as a plane with the caller's strides and names.
Plane planeOver(const JavaBytes& bytes, int row_stride, int pixel_stride, const char* name,
                const char* row_stride_name, const char* pixel_stride_name) {
  return Plane{bytes.data(), bytes.size(),    row_stride,       pixel_stride,
               name,         row_stride_name, pixel_stride_name};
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

// Checks the frame size, then the array's length, then pins the array and hands its bytes to
// store(pool, bytes).
template <class Store>
void addFromArray(JNIEnv* jenv, jlong pool, jbyteArray data, jint width, jint height,
                  const ArrayFormat& format, Store&& store) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize(format.name, width, height, format.even);
    const jsize length = arrayLength(jenv, data, format.name);
    checkSourceSize(format.name, width, height, format.bytes(width, height),
                    static_cast<std::size_t>(length), true);
    JavaBytes bytes(jenv, nullptr, data, 0, length, kRead, format.argument);
    bytes.pin();
    store(target, bytes);
  });
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  addFromArray(jenv, pool, data, width, height, kNv21Array,
               [&](image_pool& target, const JavaBytes& bytes) {
                 target.addYuv420(index, width, height,
                                  vistaloom::nv21Planes(bytes.data(), bytes.size(), width, height));
               });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addBGR(
    JNIEnv* jenv, jclass, jlong pool, jint index, jbyteArray data, jint width, jint height) {
  addFromArray(jenv, pool, data, width, height, kBgrArray,
               [&](image_pool& target, const JavaBytes& bytes) {
                 target.addBgr(index, width, height,
                               planeOver(bytes, 3 * width, 3, "bgr", "row stride", "pixel stride"));
               });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addNV21Buffer(
    JNIEnv* jenv, jclass, jlong pool, jint index, jobject direct, jbyteArray array, jint start,
    jint length, jint width, jint height) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize("NV21", width, height, true);
    JavaBytes bytes(jenv, direct, array, start, length, kRead, "nv21");
    checkSourceSize("NV21", width, height, nv21Bytes(width, height), bytes.size(), false);
    bytes.pin();
    target.addYuv420(index, width, height,
                     vistaloom::nv21Planes(bytes.data(), bytes.size(), width, height));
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
    JavaBytes y(jenv, y_direct, y_array, y_start, y_length, kRead, "y");
    JavaBytes u(jenv, u_direct, u_array, u_start, u_length, kRead, "u");
    JavaBytes v(jenv, v_direct, v_array, v_start, v_length, kRead, "v");
    y.pin();
    u.pin();
    v.pin();
    Yuv420Planes planes;
    planes.y = planeOver(y, y_row_stride, 1, "y", "yRowStride", "y pixel stride");
    planes.u = planeOver(u, uv_row_stride, uv_pixel_stride, "u", "uvRowStride", "uvPixelStride");
    planes.v = planeOver(v, uv_row_stride, uv_pixel_stride, "v", "uvRowStride", "uvPixelStride");
    target.addYuv420(index, width, height, planes);
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_addRgba(
    JNIEnv* jenv, jclass, jlong pool, jint index, jobject direct, jbyteArray array, jint start,
    jint length, jint width, jint height, jint row_stride) {
  guardJni(jenv, [&] {
    image_pool& target = poolFrom(pool);
    checkFrameSize("RGBA", width, height, false);
    JavaBytes bytes(jenv, direct, array, start, length, kRead, "rgba");
    bytes.pin();
    target.addRgba(index, width, height,
                   planeOver(bytes, row_stride, 4, "rgba", "rowStride", "pixel stride"));
  });
}

}  // extern "C"
