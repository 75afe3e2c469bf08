package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.Objects;
import org.jetbrains.annotations.NotNull;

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
 *
 * <p>{@link #findLines findLines} and {@link #findCircles findCircles} hand out what the two
 * overlays find as numbers instead of drawing it, for an app that shows the camera's own preview
 * and draws on a view above it. They read only the frame's grey image, write nothing into the
 * frame, and allocate nothing on the Java heap.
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
   * @throws IllegalStateException if this processor or the pool is closed
   * @throws NullPointerException if {@code pool} is null
   */
  public void processImage(int index, @NotNull ImagePool pool, int featureType) {
    Objects.requireNonNull(pool, "pool");
    pool.onFrame(this, index, PROCESS, null, null, null, null, featureType, 0, 0, 0, 0);
  }

  /**
   * Finds the straight segments that {@link #DETECT_HOUGH_LINES} would draw on frame {@code index}
   * and writes each as four ints {@code x1, y1, x2, y2} into {@code dst} from its position on: the
   * points the overlay draws its stroke between, in full-frame pixels. With {@code
   * rotationDegrees} 90, 180 or 270 the points are those of the frame turned clockwise by that
   * much, as {@link ImagePool#readRgba} turns it, so that they land on the upright picture where
   * the overlay shows them; for 90, (x, y) becomes (height - 1 - y, x).
   *
   * <p>As many whole segments as fit before the limit are written, in the detector's order; the
   * return value is the number found, so a caller whose buffer was too small can grow it. Position
   * and limit stay as they are. {@code dst} may be any writable {@code IntBuffer}: a heap buffer, a
   * direct one, or a view of a {@code ByteBuffer} in either byte order; {@code get} reads back the
   * results. A view of a heap {@code ByteBuffer} is written element by element, the others in one
   * copy. A frame too small for the detector (narrower or lower than 2 pixels) gives 0.
   *
   * @return the number of segments found, or -1, with {@code dst} untouched, if the pool holds no
   *     frame under {@code index}
   * @throws NullPointerException if {@code pool} or {@code dst} is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException, with {@code dst} untouched, if {@code rotationDegrees} is not
   *     0, 90, 180 or 270 (reported even when there is no frame)
   * @throws IllegalStateException if this processor or the pool is closed
   */
  public int findLines(
      int index, @NotNull ImagePool pool, int rotationDegrees, @NotNull IntBuffer dst) {
    return findLines(index, pool, Framing.rotated(rotationDegrees), LineOptions.DEFAULTS, dst);
  }

  /**
   * {@link #findLines(int, ImagePool, int, IntBuffer)} into {@code dst} from {@code offset} on,
   * with room to the end of the array.
   *
   * @throws IllegalArgumentException if {@code offset} is negative, besides the cases of the
   *     buffer form
   */
  public int findLines(
      int index, @NotNull ImagePool pool, int rotationDegrees, @NotNull int[] dst, int offset) {
    return findLines(
        index, pool, Framing.rotated(rotationDegrees), LineOptions.DEFAULTS, dst, offset);
  }

  /**
   * Finds the circles that {@link #DETECT_HOUGH_CIRCLES} would mark on frame {@code index} and
   * writes each as three floats {@code x, y, radius} into {@code dst} from its position on, in
   * full-frame coordinates before the overlay rounds them to draw, turned by {@code
   * rotationDegrees} as {@link #findLines(int, ImagePool, int, IntBuffer) findLines} turns its
   * points. The same rules hold for the buffer, the result and the errors; a frame narrower or
   * lower than 2 pixels, or lower than 16, gives 0.
   *
   * @return the number of circles found, or -1, with {@code dst} untouched, if the pool holds no
   *     frame under {@code index}
   */
  public int findCircles(
      int index, @NotNull ImagePool pool, int rotationDegrees, @NotNull FloatBuffer dst) {
    return findCircles(index, pool, Framing.rotated(rotationDegrees), CircleOptions.DEFAULTS, dst);
  }

  /**
   * {@link #findCircles(int, ImagePool, int, FloatBuffer)} into {@code dst} from {@code offset}
   * on, with room to the end of the array.
   *
   * @throws IllegalArgumentException if {@code offset} is negative, besides the cases of the
   *     buffer form
   */
  public int findCircles(
      int index, @NotNull ImagePool pool, int rotationDegrees, @NotNull float[] dst, int offset) {
    return findCircles(
        index, pool, Framing.rotated(rotationDegrees), CircleOptions.DEFAULTS, dst, offset);
  }

  /**
   * Finds straight segments on frame {@code index} of {@code pool} with {@code options}, searching
   * only the region that {@code framing} shows, as an image of its own: its edges are the image's
   * edges and no pixel outside it is read, so the work is in proportion to its area. Each segment
   * is written as four ints {@code x1, y1, x2, y2} into {@code dst} from its position on, in the
   * pixels of the shown picture (the region, turned, mirrored: see {@link Framing}), where {@link
   * ImagePool#readRgba(int, ByteBuffer, int, Framing) readRgba} with the same framing shows what
   * they mark. The rules for {@code dst} and the result are those of {@link #findLines(int,
   * ImagePool, int, IntBuffer)}; a region too small for the working scale gives 0.
   *
   * @return the number of segments found, or -1, with {@code dst} untouched, if the pool holds no
   *     frame under {@code index}
   * @throws NullPointerException if {@code pool}, {@code framing}, {@code options} or {@code dst}
   *     is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException, with {@code dst} untouched, if the framing's crop does not
   *     lie inside the frame
   * @throws IllegalStateException if this processor or the pool is closed
   */
  public int findLines(int index, @NotNull ImagePool pool, @NotNull Framing framing,
      @NotNull LineOptions options, @NotNull IntBuffer dst) {
    checkFind(pool, "pool", framing, options);
    int[] array = wrapsArray(dst) ? dst.array() : null;
    return (int) pool.onFrame(this, index, FIND_LINES, framing, options, array == null ? dst : null,
        array, bufferStart(dst), dst.remaining(), flag(swapsBytes(dst, dst.order())), 0, 0);
  }

  /**
   * {@link #findLines(int, ImagePool, Framing, LineOptions, IntBuffer)} into {@code dst} from
   * {@code offset} on, with room to the end of the array.
   *
   * @throws IllegalArgumentException if {@code offset} is negative, besides the cases of the
   *     buffer form
   */
  public int findLines(int index, @NotNull ImagePool pool, @NotNull Framing framing,
      @NotNull LineOptions options, @NotNull int[] dst, int offset) {
    checkFind(pool, "pool", framing, options);
    // The native side refuses a negative offset, before it looks for the frame; one past the end
    // leaves no room.
    int start = Math.min(offset, Objects.requireNonNull(dst, "dst").length);
    return (int) pool.onFrame(this, index, FIND_LINES, framing, options, null, dst, start,
        Math.max(0, dst.length - start), 0, 0, 0);
  }

  /**
   * Finds circles on frame {@code index} of {@code pool} with {@code options}, searching only the
   * region that {@code framing} shows, and writes each as three floats {@code x, y, radius} into
   * {@code dst} from its position on, in the shown picture's pixels, as {@link #findLines(int,
   * ImagePool, Framing, LineOptions, IntBuffer)} writes segments. The same rules hold for the
   * buffer, the result and the errors; a region too small to search gives 0.
   *
   * @return the number of circles found, or -1, with {@code dst} untouched, if the pool holds no
   *     frame under {@code index}
   */
  public int findCircles(int index, @NotNull ImagePool pool, @NotNull Framing framing,
      @NotNull CircleOptions options, @NotNull FloatBuffer dst) {
    checkFind(pool, "pool", framing, options);
    float[] array = wrapsArray(dst) ? dst.array() : null;
    return (int) pool.onFrame(this, index, FIND_CIRCLES, framing, options,
        array == null ? dst : null, array, bufferStart(dst), dst.remaining(),
        flag(swapsBytes(dst, dst.order())), 0, 0);
  }

  /**
   * {@link #findCircles(int, ImagePool, Framing, CircleOptions, FloatBuffer)} into {@code dst}
   * from {@code offset} on, with room to the end of the array.
   *
   * @throws IllegalArgumentException if {@code offset} is negative, besides the cases of the
   *     buffer form
   */
  public int findCircles(int index, @NotNull ImagePool pool, @NotNull Framing framing,
      @NotNull CircleOptions options, @NotNull float[] dst, int offset) {
    checkFind(pool, "pool", framing, options);
    int start = Math.min(offset, Objects.requireNonNull(dst, "dst").length);
    return (int) pool.onFrame(this, index, FIND_CIRCLES, framing, options, null, dst, start,
        Math.max(0, dst.length - start), 0, 0, 0);
  }

  /**
   * Finds straight segments on a camera image's Y plane where it lies, without storing a frame:
   * {@code y} holds {@code width x height} samples from its position on, rows {@code yRowStride}
   * bytes apart, as {@code getPlanes()[0]} gives them. A direct buffer is read in place, a heap
   * buffer by region (only the framing's region is copied out of its array), a read-only heap
   * buffer after one copy as far as its samples reach. Nothing refers to the buffer once the call
   * returns, so the image may be closed at once. Position and limit stay as they are. Otherwise
   * as {@link #findLines(int, ImagePool, Framing, LineOptions, IntBuffer)}: the same options,
   * framing, results and refusals.
   *
   * @return the number of segments found
   * @throws IllegalArgumentException, with {@code dst} untouched, if the size is not positive,
   *     {@code yRowStride} is below {@code width}, {@code y} has fewer than {@code (height - 1) *
   *     yRowStride + width} bytes remaining, or the framing's crop does not lie inside the plane
   */
  public int findLines(int width, int height, @NotNull ByteBuffer y, int yRowStride,
      @NotNull Framing framing, @NotNull LineOptions options, @NotNull IntBuffer dst) {
    checkFind(y, "y", framing, options);
    int[] array = wrapsArray(dst) ? dst.array() : null;
    return inPlane(LINES_IN_PLANE, width, height, y, yRowStride, framing, options,
        array == null ? dst : null, array, bufferStart(dst), dst.remaining(),
        swapsBytes(dst, dst.order()));
  }

  /**
   * {@link #findLines(int, int, ByteBuffer, int, Framing, LineOptions, IntBuffer)} into {@code
   * dst} from {@code offset} on, with room to the end of the array.
   */
  public int findLines(int width, int height, @NotNull ByteBuffer y, int yRowStride,
      @NotNull Framing framing, @NotNull LineOptions options, @NotNull int[] dst, int offset) {
    checkFind(y, "y", framing, options);
    int start = Math.min(offset, Objects.requireNonNull(dst, "dst").length);
    return inPlane(LINES_IN_PLANE, width, height, y, yRowStride, framing, options, null, dst, start,
        Math.max(0, dst.length - start), false);
  }

  /**
   * Finds circles on a camera image's Y plane where it lies, as {@link #findLines(int, int,
   * ByteBuffer, int, Framing, LineOptions, IntBuffer)} finds segments, written as {@link
   * #findCircles(int, ImagePool, Framing, CircleOptions, FloatBuffer)} writes them.
   *
   * @return the number of circles found
   */
  public int findCircles(int width, int height, @NotNull ByteBuffer y, int yRowStride,
      @NotNull Framing framing, @NotNull CircleOptions options, @NotNull FloatBuffer dst) {
    checkFind(y, "y", framing, options);
    float[] array = wrapsArray(dst) ? dst.array() : null;
    return inPlane(CIRCLES_IN_PLANE, width, height, y, yRowStride, framing, options,
        array == null ? dst : null, array, bufferStart(dst), dst.remaining(),
        swapsBytes(dst, dst.order()));
  }

  /**
   * {@link #findCircles(int, int, ByteBuffer, int, Framing, CircleOptions, FloatBuffer)} into
   * {@code dst} from {@code offset} on, with room to the end of the array.
   */
  public int findCircles(int width, int height, @NotNull ByteBuffer y, int yRowStride,
      @NotNull Framing framing, @NotNull CircleOptions options, @NotNull float[] dst, int offset) {
    checkFind(y, "y", framing, options);
    int start = Math.min(offset, Objects.requireNonNull(dst, "dst").length);
    return inPlane(CIRCLES_IN_PLANE, width, height, y, yRowStride, framing, options, null, dst,
        start, Math.max(0, dst.length - start), false);
  }

  /**
   * Sets how many threads OpenCV runs its loops on, for the whole process: every processor and
   * pool, and any other code in the process that calls OpenCV, follows it, as do the library's own
   * parallel RGBA turns. 0 or 1 runs everything on the calling thread and starts no worker; a
   * larger count makes that many. Set it before the first frame where threads or address space are
   * scarce (see the README's "OpenCV's threads").
   *
   * @throws IllegalArgumentException if {@code count} is negative
   */
  public static void setThreads(int count) {
    // Before the native class is touched: see NativeLibraries for why.
    NativeLibraries.load();
    vistaloomJNI.setThreads(count);
  }

  /** How many threads OpenCV runs its loops on, for the whole process (see {@link #setThreads}). */
  public static int threads() {
    NativeLibraries.load();
    return vistaloomJNI.getThreads();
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

  /** The arguments a find needs besides dst: the pool or the plane ({@code name}) and the rest. */
  private static void checkFind(Object source, String name, Framing framing, Object options) {
    Objects.requireNonNull(source, name);
    Objects.requireNonNull(framing, "framing");
    Objects.requireNonNull(options, "options");
  }

  /**
   * Locks this processor open for one native call and returns its handle; pair with
   * releaseHandle. {@link ImagePool#onFrame} takes it before the frame's monitor.
   */
  long acquireHandle() {
    return handle.acquire();
  }

  void releaseHandle() {
    handle.release();
  }

  // The calls on a frame, which ImagePool.onFrame makes under the frame's monitor with this
  // processor's and the pool's handles locked open; both wrappers stay reachable until the native
  // call returns, because both are passed to it. The slots are as FrameCall describes them.

  private static final FrameCall<Void, Void, Void, Void> PROCESS =
      (processorHandle, processor, poolHandle, pool, index, object1, object2, object3, object4,
          featureType, int2, int3, int4, int5) -> {
    vistaloomJNI.Processor_processImage(
        processorHandle, processor, index, poolHandle, pool, featureType);
    return 0;
  };

  private static final FrameCall<Framing, LineOptions, Buffer, int[]> FIND_LINES =
      (processorHandle, processor, poolHandle, pool, index, framing, options, buffer, ints, start,
          room, swapBytes, int4, int5) -> {
    return vistaloomJNI.Processor_findLinesFramed(processorHandle, processor, index, poolHandle,
        pool, framing.cropX(), framing.cropY(), framing.cropWidth(), framing.cropHeight(),
        framing.rotationDegrees(), framing.isMirrored(), options.scale().factor(),
        options.cannyLower(), options.cannyUpper(), options.cannyAperture(), options.cannyL2(),
        options.distanceResolution(), options.angleResolution(), options.votes(),
        options.minLength(), options.maxGap(), buffer, ints, start, room, swapBytes != 0);
  };

  private static final FrameCall<Framing, CircleOptions, Buffer, float[]> FIND_CIRCLES =
      (processorHandle, processor, poolHandle, pool, index, framing, options, buffer, floats, start,
          room, swapBytes, int4, int5) -> {
    return vistaloomJNI.Processor_findCirclesFramed(processorHandle, processor, index, poolHandle,
        pool, framing.cropX(), framing.cropY(), framing.cropWidth(), framing.cropHeight(),
        framing.rotationDegrees(), framing.isMirrored(), options.scale().factor(),
        options.blurKernel(), options.blurSigma(), options.dp(), options.hasMinDistance(),
        options.minDistanceValue(), options.cannyUpper(), options.votes(), options.hasRadii(),
        options.minRadius(), options.maxRadius(), buffer, floats, start, room, swapBytes != 0);
  };

  /** A flag as a {@link FrameCall} slot takes it. */
  private static int flag(boolean value) {
    return value ? 1 : 0;
  }

  /**
   * One raw find on a grey plane, which {@link #inPlane} makes with this processor's handle locked
   * open; no frame and no pool are involved. It is given the processor's handle and the processor
   * (which the native method takes as an argument), the plane as ByteRanges splits a source, its
   * size and row stride, the framing, the options and the destination. Each is a constant lambda
   * that captures nothing, as a {@link FrameCall} is.
   */
  private interface PlaneFind<O, R> {
    int run(long processorHandle, Processor processor, ByteBuffer direct, byte[] array,
        int planeStart, int planeLength, int width, int height, int rowStride, Framing f, O o,
        Buffer buffer, R results, int start, int room, boolean swapBytes);
  }

  private static final PlaneFind<LineOptions, int[]> LINES_IN_PLANE =
      (processorHandle, processor, direct, array, planeStart, planeLength, width, height, rowStride,
          f, o, buffer, ints, start, room, swapBytes) -> {
    return vistaloomJNI.Processor_findLinesInPlane(processorHandle, processor, direct, array,
        planeStart, planeLength, width, height, rowStride, f.cropX(), f.cropY(), f.cropWidth(),
        f.cropHeight(), f.rotationDegrees(), f.isMirrored(), o.scale().factor(), o.cannyLower(),
        o.cannyUpper(), o.cannyAperture(), o.cannyL2(), o.distanceResolution(), o.angleResolution(),
        o.votes(), o.minLength(), o.maxGap(), buffer, ints, start, room, swapBytes);
  };

  private static final PlaneFind<CircleOptions, float[]> CIRCLES_IN_PLANE =
      (processorHandle, processor, direct, array, planeStart, planeLength, width, height, rowStride,
          f, o, buffer, floats, start, room, swapBytes) -> {
    return vistaloomJNI.Processor_findCirclesInPlane(processorHandle, processor, direct, array,
        planeStart, planeLength, width, height, rowStride, f.cropX(), f.cropY(), f.cropWidth(),
        f.cropHeight(), f.rotationDegrees(), f.isMirrored(), o.scale().factor(), o.blurKernel(),
        o.blurSigma(), o.dp(), o.hasMinDistance(), o.minDistanceValue(), o.cannyUpper(), o.votes(),
        o.hasRadii(), o.minRadius(), o.maxRadius(), buffer, floats, start, room, swapBytes);
  };

  /** Makes one find on a grey plane, the plane split as ByteRanges splits a source. */
  private <O, R> int inPlane(PlaneFind<O, R> find, int width, int height, ByteBuffer y,
      int yRowStride, Framing framing, O options, Buffer buffer, R results, int start, int room,
      boolean swapBytes) {
    long extent = ByteRanges.planeExtent(height, width, yRowStride, 1, 1);
    ByteBuffer direct = ByteRanges.direct(y);
    byte[] array = ByteRanges.sourceArray(y, extent);
    int planeStart = ByteRanges.sourceStart(y);
    int planeLength = ByteRanges.sourceLength(y, extent);
    long processor = handle.acquire();
    try {
      return find.run(processor, this, direct, array, planeStart, planeLength, width, height,
          yRowStride, framing, options, buffer, results, start, room, swapBytes);
    } finally {
      handle.release();
    }
  }

  /**
   * Whether the results go into the buffer's array; false for a direct buffer or a view of a
   * {@code ByteBuffer}, which the native side writes in its memory or through its put.
   *
   * @throws ReadOnlyBufferException if the buffer is read-only
   */
  private static boolean wrapsArray(Buffer dst) {
    if (Objects.requireNonNull(dst, "dst").isReadOnly()) {
      throw new ReadOnlyBufferException();
    }
    return dst.hasArray();
  }

  /** The first element to write, in the direct buffer or in the array. */
  private static int bufferStart(Buffer dst) {
    return dst.hasArray() ? dst.arrayOffset() + dst.position() : dst.position();
  }

  /** Whether a direct buffer's elements are in the other byte order than the machine's. */
  private static boolean swapsBytes(Buffer dst, ByteOrder order) {
    return dst.isDirect() && order != ByteOrder.nativeOrder();
  }
}
