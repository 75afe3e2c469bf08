// JNI binding of the reads into the caller's memory for com.kestrin.vistaloom.jni.image_poolJNI:
// a frame's grey, colour or rotated RGBA image written into a direct buffer or a byte[] region,
// and a frame's width and height without an array for them. Each entry converts its arguments
// (JavaBytes checks the destination's range, before the frame is looked up, so that a bad one is
// reported even for a missing frame), lets frame_readback.h check the rest and size the copy, then
// copies: into a direct buffer in place, into a byte[] through Set<Type>ArrayRegion, exactly the
// bytes of the image (java_ranges.h). The pool's wrapper object, passed after its handle, keeps the
// pool reachable for the call's length and is not used here.
#include <optional>

#include <jni.h>

#include "frame_readback.h"
#include "java_bytes.h"
#include "java_ranges.h"
#include "jni_errors.h"
#include "pool_handle.h"

using vistaloom::FrameImage;
using vistaloom::guardJni;
using vistaloom::JavaArray;
using vistaloom::JavaBytes;
using vistaloom::poolFrom;
using vistaloom::PreparedRead;

namespace {

jboolean writeInto(const std::optional<PreparedRead>& read, const JavaBytes& out) {
  if (!read) return JNI_FALSE;
  if (out.memory() != nullptr) {
    read->writeTo(out.memory());
  } else {
    read->writeTo(JavaArray(out));
  }
  return JNI_TRUE;
}

jboolean readPacked(JNIEnv* jenv, jlong pool, jint index, FrameImage image, jobject direct,
                    jbyteArray array, jint start, jint available) {
  return guardJni(jenv, jboolean{JNI_FALSE}, [&] {
    image_pool& source = poolFrom(pool);
    const JavaBytes out(jenv, direct, array, start, available, "dst");
    return writeInto(vistaloom::preparePackedRead(source, index, image, available), out);
  });
}

// The frame's width or height in pixels (`side` is cv::Mat::cols or rows), or -1 with no frame.
jint frameSide(JNIEnv* jenv, jlong pool, jint index, int cv::Mat::*side) {
  return guardJni(jenv, jint{-1}, [&] {
    const cv::Mat grey = poolFrom(pool).getGrey(index);
    return grey.empty() ? jint{-1} : static_cast<jint>(grey.*side);
  });
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readGreyInto(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint available) {
  return readPacked(jenv, pool, index, FrameImage::grey, direct, array, start, available);
}

JNIEXPORT jboolean JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readColourInto(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint available) {
  return readPacked(jenv, pool, index, FrameImage::colour, direct, array, start, available);
}

JNIEXPORT jboolean JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readRgbaInto(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint available, jint row_stride, jint rotation_degrees) {
  return guardJni(jenv, jboolean{JNI_FALSE}, [&] {
    image_pool& source = poolFrom(pool);
    const JavaBytes out(jenv, direct, array, start, available, "dst");
    return writeInto(
        vistaloom::prepareRgbaRead(source, index, rotation_degrees, row_stride, available), out);
  });
}

// The framing comes as its parts: a crop of all zeros is the whole frame.
JNIEXPORT jboolean JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_readRgbaFramedInto(
    JNIEnv* jenv, jclass, jlong pool, jobject, jint index, jobject direct, jbyteArray array,
    jint start, jint available, jint row_stride, jint crop_x, jint crop_y, jint crop_width,
    jint crop_height, jint rotation_degrees, jboolean mirrored) {
  return guardJni(jenv, jboolean{JNI_FALSE}, [&] {
    image_pool& source = poolFrom(pool);
    const JavaBytes out(jenv, direct, array, start, available, "dst");
    const auto framing = vistaloom::Framing::fromJava(crop_x, crop_y, crop_width, crop_height,
                                                      rotation_degrees, mirrored == JNI_TRUE);
    return writeInto(vistaloom::prepareRgbaRead(source, index, framing, row_stride, available),
                     out);
  });
}

// The size of the frame's grey image, or -1 when the pool holds no frame under index.
JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_frameWidth(JNIEnv* jenv,
                                                                                jclass, jlong pool,
                                                                                jobject,
                                                                                jint index) {
  return frameSide(jenv, pool, index, &cv::Mat::cols);
}

JNIEXPORT jint JNICALL Java_com_kestrin_vistaloom_jni_image_1poolJNI_frameHeight(JNIEnv* jenv,
                                                                                 jclass, jlong pool,
                                                                                 jobject,
                                                                                 jint index) {
  return frameSide(jenv, pool, index, &cv::Mat::rows);
}

}  // extern "C"
