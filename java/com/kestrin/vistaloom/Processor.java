package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.util.Objects;

/**
 * Runs one analysis pipeline on a frame of an {@link ImagePool} and writes the result into the
 * pool's own images of that frame.
 *
 * <p>A processor holds no state between frames: one instance may serve any mix of feature types
 * and any number of threads at once. A call holds its frame as every {@link ImagePool} call on that
 * frame does, so a frame is never replaced, removed or read while it is processed. Close the
 * processor when done; closing twice is harmless and any use after close throws {@link
 * IllegalStateException}. One that becomes unreachable without being closed is freed some time
 * after the collector finds it.
 */
public final class Processor implements AutoCloseable {
  // Compile-time constants, so that apps can use them as case labels (and Kotlin as const val);
  // they equal what the native getters return, which a test checks.

  /** Replaces both images of the frame with its Canny edge map. */
  public static final int DETECT_CANNY = 0;

  /** Draws the straight segments found in the frame onto its colour image. */
  public static final int DETECT_HOUGH_LINES = 1;

  /** Marks the circles found in the frame on its colour image. */
  public static final int DETECT_HOUGH_CIRCLES = 2;

  private final NativeHandle handle =
      new NativeHandle(this, "Processor", newProcessor(), vistaloomJNI::delete_Processor);

  /**
   * Processes frame {@code index} of {@code pool} in place. A frame the pool does not hold and a
   * feature type other than the three constants leave the pool unchanged.
   *
   * @throws IllegalArgumentException if the frame's images are not an 8-bit grey image and an 8-bit
   *     three-channel colour image of the same size; the frame is then left unchanged
   * @throws IllegalStateException if this processor or the pool is closed
   * @throws NullPointerException if {@code pool} is null
   */
  public void processImage(int index, ImagePool pool, int featureType) {
    Objects.requireNonNull(pool, "pool");
    // This processor and the pool stay reachable until the native call returns, because both are
    // passed to it; the frame's monitor also keeps the pool reachable (see FrameLocks).
    long processor = handle.acquire();
    try {
      synchronized (pool.frameLock(index)) {
        long poolHandle = pool.acquireHandle();
        try {
          vistaloomJNI.Processor_processImage(
              processor, this, index, poolHandle, pool, featureType);
        } finally {
          pool.releaseHandle();
        }
      }
    } finally {
      handle.release();
    }
  }

  public boolean isClosed() {
    return handle.isClosed();
  }

  private static long newProcessor() {
    // Before the native class is touched: see NativeLibraries for why.
    NativeLibraries.load();
    return vistaloomJNI.new_Processor();
  }

  /** Frees the native processor; later calls throw {@link IllegalStateException}. */
  @Override
  public void close() {
    handle.close();
  }
}
