package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.image_poolJNI;
import java.util.NoSuchElementException;

/**
 * A native pool of camera frames, each kept as an 8-bit grey image and an 8-bit BGR colour image
 * that a {@link Processor} reads and writes in place.
 *
 * <p>Frames may be added, read, processed and removed from any thread. Calls on the same frame
 * (same index) never overlap: each waits for the one in progress, so a frame is always seen whole,
 * as it was before or after another call. Calls on different frames run in parallel.
 *
 * <p>Close the pool when done; any use after close throws {@link IllegalStateException}. A pool
 * that becomes unreachable without being closed is freed some time after the collector finds it.
 */
public final class ImagePool implements AutoCloseable {
  // Every method that names a frame has one shape: the frame's monitor, then the handle (see
  // FrameLocks for the order and for why the monitor also keeps this pool reachable).
  private final FrameLocks frames = new FrameLocks(this);
  private final NativeHandle handle =
      new NativeHandle(
          this, "ImagePool", image_poolJNI.new_image_pool(), image_poolJNI::delete_image_pool);

  /**
   * Stores an NV21 camera preview frame (the Y plane, then interleaved V and U at half resolution)
   * under {@code index}, replacing any frame there. The grey image is the Y plane; the colour image
   * is converted once, now.
   *
   * @throws IllegalArgumentException unless width and height are positive and even and {@code nv21}
   *     holds exactly {@code width * height * 3 / 2} bytes
   */
  public void addNV21Frame(int index, byte[] nv21, int width, int height) {
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        image_poolJNI.addNV21(pool, index, nv21, width, height);
      } finally {
        handle.release();
      }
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
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        image_poolJNI.addBGR(pool, index, bgr, width, height);
      } finally {
        handle.release();
      }
    }
  }

  public void removeFrame(int index) {
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        image_poolJNI.removeFrame(pool, index);
      } finally {
        handle.release();
      }
    }
  }

  /** The number of frames held. */
  public int size() {
    synchronized (frames.pool()) {
      long pool = handle.acquire();
      try {
        return image_poolJNI.getCount(pool);
      } finally {
        handle.release();
      }
    }
  }

  public boolean contains(int index) {
    return frameSize(index) != null;
  }

  /** @throws NoSuchElementException if the pool holds no frame under {@code index} */
  public int width(int index) {
    return requireFrameSize(index)[0];
  }

  /** @throws NoSuchElementException if the pool holds no frame under {@code index} */
  public int height(int index) {
    return requireFrameSize(index)[1];
  }

  /** A copy of the frame's grey image, one byte per pixel, or null if there is no such frame. */
  public byte[] readGrey(int index) {
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        return image_poolJNI.readGrey(pool, index);
      } finally {
        handle.release();
      }
    }
  }

  /** A copy of the frame's colour image, three bytes per pixel in BGR order, or null. */
  public byte[] readColour(int index) {
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        return image_poolJNI.readColour(pool, index);
      } finally {
        handle.release();
      }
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

  /**
   * The monitor a caller from this package holds, around acquireHandle and releaseHandle, while it
   * works on frame {@code index}.
   */
  Object frameLock(int index) {
    return frames.of(index);
  }

  /** Locks the pool open for one native call and returns its handle; pair with releaseHandle. */
  long acquireHandle() {
    return handle.acquire();
  }

  void releaseHandle() {
    handle.release();
  }

  private int[] frameSize(int index) {
    synchronized (frames.of(index)) {
      long pool = handle.acquire();
      try {
        return image_poolJNI.frameSize(pool, index);
      } finally {
        handle.release();
      }
    }
  }

  private int[] requireFrameSize(int index) {
    int[] size = frameSize(index);
    if (size == null) {
      throw new NoSuchElementException("no frame under index " + index);
    }
    return size;
  }
}
