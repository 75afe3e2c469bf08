package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.image_poolJNI;
import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.NoSuchElementException;
import java.util.Objects;

/**
 * A native pool of camera frames, each kept as an 8-bit grey image and an 8-bit BGR colour image
 * that a {@link Processor} reads and writes in place.
 *
 * <p>Frames may be added, read and removed from any thread. Close the pool when done; any use
 * after close throws {@link IllegalStateException}.
 */
public final class ImagePool implements AutoCloseable {
  private final NativeHandle handle =
      new NativeHandle("ImagePool", image_poolJNI.new_image_pool(), image_poolJNI::delete_image_pool);

  /**
   * Stores an NV21 camera preview frame (the Y plane, then interleaved V and U at half resolution)
   * under {@code index}, replacing any frame there. The grey image is the Y plane; the colour image
   * is converted once, now.
   *
   * @throws IllegalArgumentException unless width and height are positive and even and {@code nv21}
   *     holds exactly {@code width * height * 3 / 2} bytes
   */
  public void addNV21Frame(int index, byte[] nv21, int width, int height) {
    long pool = handle.acquire();
    try {
      image_poolJNI.addNV21(pool, index, nv21, width, height);
    } finally {
      handle.release();
    }
  }

  /**
   * Stores a BGR frame (three bytes per pixel, rows top to bottom) under {@code index}, replacing
   * any frame there; the grey image is derived from it.
   *
   * @throws IllegalArgumentException unless width and height are positive and {@code bgr} holds
   *     exactly {@code width * height * 3} bytes
   */
  public void addBgrFrame(int index, byte[] bgr, int width, int height) {
    long pool = handle.acquire();
    try {
      image_poolJNI.addBGR(pool, index, bgr, width, height);
    } finally {
      handle.release();
    }
  }

  public void removeFrame(int index) {
    long pool = handle.acquire();
    try {
      image_poolJNI.removeFrame(pool, index);
    } finally {
      handle.release();
    }
  }

  /** The number of frames held. */
  public int size() {
    long pool = handle.acquire();
    try {
      return image_poolJNI.getCount(pool);
    } finally {
      handle.release();
    }
  }

  public boolean contains(int index) {
    return frameWidth(index) >= 0;
  }

  /** @throws NoSuchElementException if the pool holds no frame under {@code index} */
  public int width(int index) {
    return requireFrame(frameWidth(index), index);
  }

  /** @throws NoSuchElementException if the pool holds no frame under {@code index} */
  public int height(int index) {
    return requireFrame(frameHeight(index), index);
  }

  /** A copy of the frame's grey image, one byte per pixel, or null if there is no such frame. */
  public byte[] readGrey(int index) {
    long pool = handle.acquire();
    try {
      return image_poolJNI.readGrey(pool, index);
    } finally {
      handle.release();
    }
  }

  /** A copy of the frame's colour image, three bytes per pixel in BGR order, or null. */
  public byte[] readColour(int index) {
    long pool = handle.acquire();
    try {
      return image_poolJNI.readColour(pool, index);
    } finally {
      handle.release();
    }
  }

  /**
   * Writes the frame's grey image, {@code width * height} bytes as {@link #readGrey(int)} returns
   * them, into {@code dst} from {@code offset} on, allocating nothing.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} is null
   * @throws IllegalArgumentException if {@code offset} is negative or the image does not fit
   *     between {@code offset} and the end of {@code dst}; {@code dst} is then untouched
   */
  public boolean readGrey(int index, byte[] dst, int offset) {
    int available = arrayRoom(dst, offset);
    long pool = handle.acquire();
    try {
      return image_poolJNI.readGreyInto(pool, index, null, dst, offset, available);
    } finally {
      handle.release();
    }
  }

  /**
   * Writes the frame's colour image, {@code width * height * 3} bytes in BGR order as {@link
   * #readColour(int)} returns them, into {@code dst} from {@code offset} on, allocating nothing.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} is null
   * @throws IllegalArgumentException if {@code offset} is negative or the image does not fit
   *     between {@code offset} and the end of {@code dst}; {@code dst} is then untouched
   */
  public boolean readColour(int index, byte[] dst, int offset) {
    int available = arrayRoom(dst, offset);
    long pool = handle.acquire();
    try {
      return image_poolJNI.readColourInto(pool, index, null, dst, offset, available);
    } finally {
      handle.release();
    }
  }

  /**
   * Writes the frame's grey image, as {@link #readGrey(int)} returns it, into a direct or heap
   * buffer from its position on. Position and limit stay as they are; nothing is allocated.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException if the image needs more than {@code dst.remaining()} bytes;
   *     {@code dst} is then untouched
   */
  public boolean readGrey(int index, ByteBuffer dst) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    long pool = handle.acquire();
    try {
      return image_poolJNI.readGreyInto(
          pool, index, ByteRanges.direct(dst), array, ByteRanges.sinkStart(dst), dst.remaining());
    } finally {
      handle.release();
    }
  }

  /**
   * Writes the frame's colour image in BGR order, as {@link #readColour(int)} returns it, into a
   * direct or heap buffer from its position on. Position and limit stay as they are; nothing is
   * allocated.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException if the image needs more than {@code dst.remaining()} bytes;
   *     {@code dst} is then untouched
   */
  public boolean readColour(int index, ByteBuffer dst) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    long pool = handle.acquire();
    try {
      return image_poolJNI.readColourInto(
          pool, index, ByteRanges.direct(dst), array, ByteRanges.sinkStart(dst), dst.remaining());
    } finally {
      handle.release();
    }
  }

  /**
   * Writes the frame's colour image as R, G, B, 255 per pixel, turned clockwise by {@code
   * rotationDegrees}, into a direct or heap buffer from its position on: what {@code
   * Bitmap.copyPixelsFromBuffer} takes for an {@code ARGB_8888} bitmap of the turned size, whose
   * {@code getRowBytes()} is the row stride. Pass CameraX's {@code ImageInfo.getRotationDegrees()}
   * to get the frame upright. Conversion and rotation are one pass; nothing is allocated.
   *
   * <p>A 90 or 270 degree turn swaps width and height. Rows are {@code rowStride} bytes apart; the
   * bytes after each row's pixels up to the next row are left as they are, and the last row needs
   * none after it: the image takes {@code (turnedHeight - 1) * rowStride + 4 * turnedWidth} bytes.
   * Position and limit stay as they are.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException, with {@code dst} untouched, if {@code rotationDegrees} is
   *     not 0, 90, 180 or 270 (reported even when there is no frame), {@code rowStride} is below 4
   *     x the turned width, the image needs more than {@code dst.remaining()} bytes, or the
   *     frame's colour image is not 8-bit with three channels
   */
  public boolean readRgba(int index, ByteBuffer dst, int rowStride, int rotationDegrees) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    long pool = handle.acquire();
    try {
      return image_poolJNI.readRgbaInto(
          pool,
          index,
          ByteRanges.direct(dst),
          array,
          ByteRanges.sinkStart(dst),
          dst.remaining(),
          rowStride,
          rotationDegrees);
    } finally {
      handle.release();
    }
  }

  public boolean isClosed() {
    return handle.isClosed();
  }

  /** Frees the pool and every frame in it; later calls throw {@link IllegalStateException}. */
  @Override
  public void close() {
    handle.close();
  }

  /** Locks the pool open for one native call and returns its handle; pair with releaseHandle. */
  long acquireHandle() {
    return handle.acquire();
  }

  void releaseHandle() {
    handle.release();
  }

  private int frameWidth(int index) {
    long pool = handle.acquire();
    try {
      return image_poolJNI.frameWidth(pool, index);
    } finally {
      handle.release();
    }
  }

  private int frameHeight(int index) {
    long pool = handle.acquire();
    try {
      return image_poolJNI.frameHeight(pool, index);
    } finally {
      handle.release();
    }
  }

  private static int requireFrame(int dimension, int index) {
    if (dimension < 0) {
      throw new NoSuchElementException("no frame under index " + index);
    }
    return dimension;
  }

  /** The bytes from {@code offset} to the end of {@code dst}. */
  private static int arrayRoom(byte[] dst, int offset) {
    Objects.requireNonNull(dst, "dst");
    if (offset < 0) {
      throw new IllegalArgumentException("offset must not be negative, got " + offset);
    }
    return Math.max(0, dst.length - offset);
  }
}
