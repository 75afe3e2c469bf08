// Native side of the Java benchmark (class com.kestrin.vistaloom.bench.BenchNative): the empty call
// that a JNI transition costs at least, the benchmark frame, and snapshots that put a pool frame
// back to its original pixels between timed calls without allocating; and the count of large
// native allocations, when the allocation counter is preloaded into the VM.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <dlfcn.h>

#include <jni.h>
#include <opencv2/core.hpp>

#include "bench_scene.h"
#include "frame_snapshot.h"
#include "image_pool.h"
#include "java_arrays.h"
#include "jni_errors.h"
#include "jni_handle.h"
#include "pool_handle.h"

using vistaloom::guardJni;
using vistaloom::handleToPointer;
using vistaloom::JavaExceptionPending;
using vistaloom::pointerToHandle;

namespace {

using test_frames::Snapshot;

Snapshot& snapshotFrom(jlong handle) {
  return vistaloom::objectFromHandle<Snapshot>(handle, "snapshot");
}

}  // namespace

extern "C" {

// The same parameter list as Processor_processImage, so that the two calls pass the same arguments
// across the boundary and differ only in what the callee does.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_emptyCall(JNIEnv*, jclass,
                                                                              jlong, jobject, jint,
                                                                              jlong, jobject,
                                                                              jint) {}

JNIEXPORT jbyteArray JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_sceneNV21(JNIEnv* jenv,
                                                                                    jclass,
                                                                                    jint width,
                                                                                    jint height) {
  return guardJni(jenv, jbyteArray{nullptr}, [&] {
    return vistaloom::byteArrayFromMat(jenv, bench_scene::sceneNv21({width, height}));
  });
}

JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_snapshot(JNIEnv* jenv, jclass,
                                                                              jlong pool,
                                                                              jint index) {
  return guardJni(jenv, jlong{0}, [&] {
    image_pool* frames = &vistaloom::poolFrom(pool);
    auto snapshot = std::make_unique<Snapshot>(frames->getGrey(index), frames->getImage(index));
    if (snapshot->grey.empty() || snapshot->colour.empty()) {
      throw std::invalid_argument("no frame under that index");
    }
    return pointerToHandle(snapshot.release());
  });
}

// Writes the pool's own buffers in place, allocating nothing.
JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_restore(JNIEnv* jenv, jclass,
                                                                            jlong handle) {
  guardJni(jenv, [&] { snapshotFrom(handle).restore(); });
}

// New cv::Mat headers over the snapshot's two views, for OpenCV's Java Mat(long) constructor, which
// takes them over and deletes them when the Java Mat is finalized.
JNIEXPORT jlongArray JNICALL
Java_com_kestrin_vistaloom_bench_BenchNative_viewHeaders(JNIEnv* jenv, jclass, jlong handle) {
  return guardJni(jenv, jlongArray{nullptr}, [&] {
    Snapshot& snapshot = snapshotFrom(handle);
    jlongArray array = jenv->NewLongArray(2);
    if (array == nullptr) throw JavaExceptionPending();
    auto grey = std::make_unique<cv::Mat>(snapshot.grey);
    auto colour = std::make_unique<cv::Mat>(snapshot.colour);
    const jlong headers[2] = {pointerToHandle(grey.get()), pointerToHandle(colour.get())};
    jenv->SetLongArrayRegion(array, 0, 2, headers);
    if (jenv->ExceptionCheck()) throw JavaExceptionPending();
    grey.release();
    colour.release();
    return array;
  });
}

JNIEXPORT void JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_freeSnapshot(JNIEnv* jenv,
                                                                                 jclass,
                                                                                 jlong handle) {
  guardJni(jenv, [&] { delete handleToPointer<Snapshot>(handle); });
}

// Blocks of 64 KiB or more allocated so far by the whole process, or -1 when the allocation
// counter (libvistaloom_alloc_counter.so) was not preloaded.
JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_largeAllocations(JNIEnv*,
                                                                                      jclass) {
  using Count = std::uint64_t (*)();
  const auto count = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "vistaloom_large_allocations"));
  return count == nullptr ? -1 : static_cast<jlong>(count());
}

JNIEXPORT jlong JNICALL Java_com_kestrin_vistaloom_bench_BenchNative_colourConversions(JNIEnv*,
                                                                                       jclass) {
  using Count = std::uint64_t (*)();
  const auto count = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "vistaloom_colour_conversions"));
  return count == nullptr ? -1 : static_cast<jlong>(count());
}

}  // extern "C"
