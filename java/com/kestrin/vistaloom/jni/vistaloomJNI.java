package com.kestrin.vistaloom.jni;

import com.kestrin.vistaloom.NativeLibraries;
import java.nio.ByteBuffer;

/**
 * The raw entry points of libvistaloom.so. Handles are native addresses; prefer {@link
 * com.kestrin.vistaloom.Processor}, which owns its handle and checks it. A handle is followed by
 * the object that owns it (processorWrapper, poolWrapper), which keeps that object reachable until
 * the method returns.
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

  public static final native void delete_Processor(long processor);

  public static final native void Processor_processImage(long processor, Object processorWrapper,
      int index, long pool, Object poolWrapper, int featureType);

  /**
   * Writes the segments found on frame {@code index} into {@code direct} (a direct IntBuffer) or
   * else {@code array}, from element {@code start}, as many whole ones as fit in {@code room}
   * elements; {@code swapBytes} when the direct buffer's order is not the native one. Returns the
   * number found, or -1 for a missing frame.
   */
  public static final native int Processor_findLines(long processor, Object processorWrapper,
      int index, long pool, Object poolWrapper, int rotationDegrees, Object buffer, int[] array,
      int start, int room, boolean swapBytes);

  /** The same for circles, into a direct FloatBuffer or a float[]. */
  public static final native int Processor_findCircles(long processor, Object processorWrapper,
      int index, long pool, Object poolWrapper, int rotationDegrees, Object buffer, float[] array,
      int start, int room, boolean swapBytes);

  /*
   * The detectors with a framing and options, each passed as its parts: the crop (all zeros for
   * the whole frame), the rotation and the mirror; then the options in the order of
   * LineOptions's or CircleOptions's accessors, the scale as its factor, and for circles whether a
   * minimum distance and a radius window are given before their values. The results go as for
   * Processor_findLines. The pool forms return -1 for a missing frame.
   */

  public static final native int Processor_findLinesFramed(long processor, Object processorWrapper,
      int index, long pool, Object poolWrapper, int cropX, int cropY, int cropWidth, int cropHeight,
      int rotationDegrees, boolean mirrored, int scale, double cannyLower, double cannyUpper,
      int cannyAperture, boolean cannyL2, double distanceResolution, double angleResolution,
      int votes, double minLength, double maxGap, Object buffer, int[] array, int start, int room,
      boolean swapBytes);

  public static final native int Processor_findCirclesFramed(long processor,
      Object processorWrapper, int index, long pool, Object poolWrapper, int cropX, int cropY,
      int cropWidth, int cropHeight, int rotationDegrees, boolean mirrored, int scale,
      int blurKernel, double blurSigma, double dp, boolean hasMinDistance, double minDistance,
      double cannyUpper, double votes, boolean hasRadii, double minRadius, double maxRadius,
      Object buffer, float[] array, int start, int room, boolean swapBytes);

  /**
   * The same on a grey plane of {@code width x height} samples, rows {@code rowStride} bytes
   * apart, in {@code planeDirect} (a direct buffer, read in place) or else {@code planeArray}
   * (read by region), from byte {@code planeStart} with {@code planeLength} bytes there.
   */
  public static final native int Processor_findLinesInPlane(long processor, Object processorWrapper,
      ByteBuffer planeDirect, byte[] planeArray, int planeStart, int planeLength, int width,
      int height, int rowStride, int cropX, int cropY, int cropWidth, int cropHeight,
      int rotationDegrees, boolean mirrored, int scale, double cannyLower, double cannyUpper,
      int cannyAperture, boolean cannyL2, double distanceResolution, double angleResolution,
      int votes, double minLength, double maxGap, Object buffer, int[] array, int start, int room,
      boolean swapBytes);

  public static final native int Processor_findCirclesInPlane(long processor,
      Object processorWrapper, ByteBuffer planeDirect, byte[] planeArray, int planeStart,
      int planeLength, int width, int height, int rowStride, int cropX, int cropY, int cropWidth,
      int cropHeight, int rotationDegrees, boolean mirrored, int scale, int blurKernel,
      double blurSigma, double dp, boolean hasMinDistance, double minDistance, double cannyUpper,
      double votes, boolean hasRadii, double minRadius, double maxRadius, Object buffer,
      float[] array, int start, int room, boolean swapBytes);

  /** Throws IllegalArgumentException unless the parts make a framing; see Framing. */
  public static final native void checkFraming(boolean cropped, int cropX, int cropY, int cropWidth,
      int cropHeight, int rotationDegrees, boolean mirrored);

  /** Throws IllegalArgumentException naming the first option out of its range. */
  public static final native void checkLineOptions(int scale, double cannyLower, double cannyUpper,
      int cannyAperture, boolean cannyL2, double distanceResolution, double angleResolution,
      int votes, double minLength, double maxGap);

  public static final native void checkCircleOptions(int scale, int blurKernel, double blurSigma,
      double dp, boolean hasMinDistance, double minDistance, double cannyUpper, double votes,
      boolean hasRadii, double minRadius, double maxRadius);

  /** OpenCV's thread count, for the whole process. */
  public static final native void setThreads(int count);

  public static final native int getThreads();
}
