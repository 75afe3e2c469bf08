package com.kestrin.vistaloom.jni;

import com.kestrin.vistaloom.NativeLibraries;

/**
 * The raw entry points of libvistaloom.so. Handles are native addresses; prefer {@link
 * com.kestrin.vistaloom.Processor}, which owns its handle and checks it.
 */
public final class vistaloomJNI {
  static {
    NativeLibraries.load();
  }

  private vistaloomJNI() {}

  public static final native int DETECT_CANNY_get();

  public static final native int DETECT_HOUGH_LINES_get();

  public static final native int DETECT_HOUGH_CIRCLES_get();

  public static final native long new_Processor();

  public static final native void delete_Processor(long jarg1);

  public static final native void Processor_processImage(
      long jarg1, Object jarg1_, int jarg2, long jarg3, Object jarg3_, int jarg4);

  /**
   * Writes the segments found on frame {@code index} into {@code direct} (a direct IntBuffer) or
   * else {@code array}, from element {@code start}, as many whole ones as fit in {@code room}
   * elements; {@code swapBytes} when the direct buffer's order is not the native one. Returns the
   * number found, or -1 for a missing frame.
   */
  public static final native int Processor_findLines(long jarg1, Object jarg1_, int index,
      long jarg3, Object jarg3_, int rotationDegrees, Object buffer, int[] array, int start,
      int room, boolean swapBytes);

  /** The same for circles, into a direct FloatBuffer or a float[]. */
  public static final native int Processor_findCircles(long jarg1, Object jarg1_, int index,
      long jarg3, Object jarg3_, int rotationDegrees, Object buffer, float[] array, int start,
      int room, boolean swapBytes);
}
