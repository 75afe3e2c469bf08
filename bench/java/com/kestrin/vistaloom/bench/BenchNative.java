package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.NativeLibraries;

/** Native helpers of the benchmark; see bench_jni.cpp. */
final class BenchNative {
  static {
    NativeLibraries.load();
    System.loadLibrary("vistaloom_bench_jni");
  }

  private BenchNative() {}

  /** Does nothing, with the parameter list of {@code vistaloomJNI.Processor_processImage}. */
  static native void emptyCall(
      long jarg1, Object jarg1_, int jarg2, long jarg3, Object jarg3_, int jarg4);

  /** The benchmark scene as an NV21 camera frame; width and height must be even. */
  static native byte[] sceneNV21(int width, int height);

  /** Copies the pixels of one pool frame, to be put back by {@link #restore}. */
  static native long snapshot(long pool, int index);

  /** Writes the snapshot's pixels back into the pool's own buffers of its frame. */
  static native void restore(long snapshot);

  /**
   * Addresses of two new native cv::Mat headers over the snapshot frame's grey and colour images,
   * to be handed to {@code new org.opencv.core.Mat(long)}, which then owns them.
   */
  static native long[] viewHeaders(long snapshot);

  static native void freeSnapshot(long snapshot);

  /**
   * Native blocks of 64 KiB or more allocated by the whole process so far, or -1 when the
   * allocation counter is not preloaded (bench-java.sh preloads it).
   */
  static native long largeAllocations();
}
