package com.kestrin.vistaloom.testing;

import com.kestrin.vistaloom.NativeLibraries;

/** Native helpers of the Java tests; see test_support.cpp. */
public final class NativeTestSupport {
  public static final int CV_8UC1 = 0;
  public static final int CV_8UC3 = 16;
  public static final int CV_8UC4 = 24;
  public static final int CV_16UC1 = 2;

  static {
    NativeLibraries.load();
    System.loadLibrary("vistaloom_test_support");
  }

  private NativeTestSupport() {}

  public static native void putFrame(long pool, int index, int greyRows, int greyCols, int greyType,
      int colourRows, int colourCols, int colourType);

  public static native byte[] rawBytes(long pool, int index);

  public static native byte[] canny(
      byte[] grey, int width, int height, double lo, double hi, int aperture, boolean l2gradient);

  /** The BGR image the pool holds for these NV21 samples added as a camera frame: full range. */
  public static byte[] nv21ToBgr(byte[] nv21, int width, int height) {
    return convertNv21(nv21, width, height, false);
  }

  /** The BGR image of these NV21 samples as studio range: OpenCV's own conversion. */
  public static byte[] studioNv21ToBgr(byte[] nv21, int width, int height) {
    return convertNv21(nv21, width, height, true);
  }

  private static native byte[] convertNv21(byte[] nv21, int width, int height, boolean studioRange);

  /** RGBA rows {@code rowStride} bytes apart (the last may end at its last pixel) as BGR. */
  public static native byte[] rgbaToBgr(byte[] rgba, int width, int height, int rowStride);

  public static native byte[] bgrToGrey(byte[] bgr, int width, int height);

  /** Stores copies of exactly these grey and BGR bytes as frame {@code index}. */
  public static native void putViews(
      long pool, int index, byte[] grey, byte[] bgr, int width, int height);

  /** The BGR image with the line overlay drawn on it, computed with OpenCV directly. */
  public static native byte[] lineOverlay(byte[] grey, int width, int height, byte[] bgr);

  /** The BGR image with the circle overlay drawn on it, computed with OpenCV directly. */
  public static native byte[] circleOverlay(byte[] grey, int width, int height, byte[] bgr);

  /** The BGR image with the first count full-frame segments drawn by the line overlay's rule. */
  public static native byte[] drawStrokes(
      byte[] bgr, int width, int height, int[] segments, int count);

  /** The BGR image with the first count full-frame circles marked by the circle overlay's rule. */
  public static native byte[] drawMarks(
      byte[] bgr, int width, int height, float[] circles, int count);

  /** The BGR image turned clockwise by degrees, then as RGBA: OpenCV's rotate and cvtColor. */
  public static native byte[] rotatedRgba(byte[] bgr, int width, int height, int degrees);

  /** The overlay's segments in full-frame pixels: the reference pipeline's, doubled. */
  public static native int[] referenceSegments(byte[] grey, int width, int height);

  /** The overlay's circles in full-frame pixels: the reference pipeline's, doubled. */
  public static native float[] referenceCircles(byte[] grey, int width, int height);

  /**
   * Canny and HoughLinesP called directly on a copy of the crop shrunk by {@code factor} (1 or 2),
   * lengths in the crop's pixels; the segments in the crop's pixels.
   */
  public static native int[] cropSegments(byte[] grey, int width, int height, int x, int y,
      int cropWidth, int cropHeight, int factor, double cannyLower, double cannyUpper, int aperture,
      boolean l2, double rho, double theta, int votes, double minLength, double maxGap);

  /**
   * GaussianBlur and HoughCircles called directly on a copy of the crop shrunk by {@code factor};
   * distances and radii in the crop's pixels, NaN for the overlay's rule; the circles in the
   * crop's pixels.
   */
  public static native float[] cropCircles(byte[] grey, int width, int height, int x, int y,
      int cropWidth, int cropHeight, int factor, int blurKernel, double blurSigma, double dp,
      double minDistance, double cannyUpper, double votes, double minRadius, double maxRadius);

  /**
   * The crop of the BGR image turned clockwise by degrees, flipped left to right if mirrored, as
   * RGBA rows back to back: OpenCV's rotate, flip and cvtColor.
   */
  public static native byte[] framedRgba(byte[] bgr, int width, int height, int x, int y,
      int cropWidth, int cropHeight, int degrees, boolean mirrored);

  public static native void raiseOpenCvError();

  public static native void raiseBadAlloc();

  /** Bytes of the C heap in use (glibc's mallinfo2), or -1 where that cannot be read. */
  public static native long liveNativeBytes();

  /**
   * Bytes of the C heap in use once the collector has run a few times, so that the native objects
   * of unreachable wrappers have been freed; -1 where the heap cannot be read.
   */
  public static long settledLiveNativeBytes() {
    for (int i = 0; i < 3; i++) {
      System.gc();
      try {
        Thread.sleep(50);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
        break;
      }
    }
    return liveNativeBytes();
  }

  /** Allocates {@code bytes} of C heap and never frees them. */
  public static native void leak(int bytes);
}
