package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.NativeLibraries;
import java.nio.ByteBuffer;

/** Native helpers of the benchmark; see bench_jni.cpp. */
final class BenchNative {
  static {
    NativeLibraries.load();
    System.loadLibrary("vistaloom_bench_jni");
  }

  private BenchNative() {}

  /** Does nothing, with the parameter list of {@code vistaloomJNI.Processor_processImage}. */
  static native void emptyCall(long processor, Object processorWrapper, int index, long pool,
      Object poolWrapper, int featureType);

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

  /**
   * Colour images the frame pool has converted from YUV so far, or -1 when the counter is not
   * preloaded (bench-java.sh preloads it).
   */
  static native long colourConversions();

  /**
   * Frees the blocks the last call held and holds {@code blocks} new ones of 64 KiB on this
   * thread's heap, so that what is allocated next lands elsewhere (see heap_shift.cpp).
   */
  static native void shiftHeap(int blocks);

  /**
   * Medians over {@code rounds} of the parts of a frame without processing, in nanoseconds, on the
   * camera planes given (direct buffers): memcpy of the bytes in, memcpy of the bytes out, the
   * intake's packing, OpenCV's NV21 to BGR conversion, and the turn to RGBA by 90 degrees.
   */
  static native double[] frameFloor(ByteBuffer y, ByteBuffer u, ByteBuffer v, int width, int height,
      int rowStride, int chromaPixelStride, int rounds);
}
