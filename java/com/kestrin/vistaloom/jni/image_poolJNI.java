package com.kestrin.vistaloom.jni;

import com.kestrin.vistaloom.NativeLibraries;
import java.nio.ByteBuffer;

/**
 * The raw entry points of the frame pool in libimage_pool.so; prefer {@link
 * com.kestrin.vistaloom.ImagePool}. Every method that works on a pool takes, after its handle, the
 * object that owns the handle (or null for a pool created here): being an argument keeps that
 * object reachable until the method returns, so that its reclaimer cannot free the pool under the
 * call.
 */
public final class image_poolJNI {
  static {
    try {
      NativeLibraries.load();
    } catch (UnsatisfiedLinkError e) {
      // This class needs its own library only: it works in a loader that calls it once the pool's
      // library is loaded, while the other still loads. Without its library it fails to initialise.
      try {
        Probe.loaded();
      } catch (UnsatisfiedLinkError missing) {
        throw e;
      }
    }
  }

  private image_poolJNI() {}

  /**
   * How NativeLibraries tells that libimage_pool.so is loaded. A class of its own, with no static
   * block, so that calling it never waits for the libraries to load.
   */
  public static final class Probe {
    private Probe() {}

    /** Does nothing, and throws UnsatisfiedLinkError until libimage_pool.so is loaded. */
    public static native void loaded();
  }

  public static final native long new_image_pool();

  public static final native void delete_image_pool(long pool);

  public static final native void addNV21(long pool, Object wrapper, int index, byte[] nv21,
      int width, int height, boolean studioRange);

  public static final native void addBGR(
      long pool, Object wrapper, int index, byte[] bgr, int width, int height);

  /*
   * The ByteBuffer forms take each range of bytes as a direct buffer or else an array, plus the
   * range's start and length in it: exactly one of direct and array is non-null.
   */

  public static final native void addNV21Buffer(long pool, Object wrapper, int index,
      ByteBuffer direct, byte[] array, int start, int length, int width, int height,
      boolean studioRange);

  public static final native void addYuv420(long pool, Object wrapper, int index, int width,
      int height, ByteBuffer yDirect, byte[] yArray, int yStart, int yLength, int yRowStride,
      ByteBuffer uDirect, byte[] uArray, int uStart, int uLength, ByteBuffer vDirect, byte[] vArray,
      int vStart, int vLength, int uvRowStride, int uvPixelStride, boolean studioRange);

  public static final native void addRgba(long pool, Object wrapper, int index, ByteBuffer direct,
      byte[] array, int start, int length, int width, int height, int rowStride);

  public static final native void removeFrame(long pool, Object wrapper, int index);

  public static final native int getCount(long pool, Object wrapper);

  public static final native byte[] readGrey(long pool, Object wrapper, int index);

  public static final native byte[] readColour(long pool, Object wrapper, int index);

  /** The frame's width, or -1 when the pool holds no frame under index. */
  public static final native int frameWidth(long pool, Object wrapper, int index);

  /** The frame's height, or -1 when the pool holds no frame under index. */
  public static final native int frameHeight(long pool, Object wrapper, int index);

  /**
   * Writes the grey image into {@code direct} (a direct buffer) or else {@code array}, from byte
   * {@code start} on, where {@code available} bytes may be written; false when there is no frame.
   */
  public static final native boolean readGreyInto(long pool, Object wrapper, int index,
      ByteBuffer direct, byte[] array, int start, int available);

  /** As {@link #readGreyInto}, for the BGR colour image. */
  public static final native boolean readColourInto(long pool, Object wrapper, int index,
      ByteBuffer direct, byte[] array, int start, int available);

  /** As {@link #readGreyInto}, for the colour image as rotated RGBA rows rowStride bytes apart. */
  public static final native boolean readRgbaInto(long pool, Object wrapper, int index,
      ByteBuffer direct, byte[] array, int start, int available, int rowStride,
      int rotationDegrees);

  /**
   * As {@link #readRgbaInto}, for the part of the frame a framing shows: the crop (all zeros for
   * the whole frame), turned by rotationDegrees, then mirrored left to right if mirrored.
   */
  public static final native boolean readRgbaFramedInto(long pool, Object wrapper, int index,
      ByteBuffer direct, byte[] array, int start, int available, int rowStride, int cropX,
      int cropY, int cropWidth, int cropHeight, int rotationDegrees, boolean mirrored);
}
