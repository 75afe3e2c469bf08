package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.image_poolJNI;
import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.NoSuchElementException;
import java.util.Objects;
import org.jetbrains.annotations.NotNull;
import org.jetbrains.annotations.Nullable;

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
 *
 * <p>Every {@code add} method copies the pixels once, straight into the frame's native buffers,
 * and keeps no reference to the array or buffer it was given, which the caller may reuse or
 * release as soon as the call returns. Adding a frame of the same size and kind (YUV, or colour)
 * under an index that holds one writes into the existing buffers instead of allocating new ones,
 * unless a {@link Processor} is working on that frame at that moment, in which case a new frame is
 * built and the one being processed is left alone. Bad arguments leave the pool unchanged: the
 * frame under that index, if any, stays as it was.
 *
 * <p>The {@link ByteBuffer} forms read a buffer's remaining bytes, from its position on, and leave
 * its position and limit unchanged. Direct buffers and heap buffers are read in place; a read-only
 * heap buffer, whose array Java does not hand out, is first copied once, only as far as the
 * frame's samples reach.
 */
public final class ImagePool implements AutoCloseable {
  // Every method that names a frame makes its raw call through onFrame, with no processor: the
  // frame's monitor, then the handle (see FrameLocks for the order), then the call, which takes
  // this pool as an argument. A Processor's calls on a frame go through onFrame too.
  private final FrameLocks frames = new FrameLocks();
  private final NativeHandle handle =
      new NativeHandle(this, "ImagePool", newPool(), image_poolJNI::delete_image_pool);

  /**
   * Stores an NV21 camera preview frame (the Y plane, then interleaved V and U at half resolution)
   * under {@code index}, replacing any frame there. The grey image is the Y plane; the colour image
   * is the samples taken as full range, as a camera means them ({@link YuvRange}), converted once,
   * the first time anything asks for it (a colour read or a {@link Processor}; an RGBA read before
   * that converts straight into its destination, to the same bytes); a frame only ever read as
   * grey never converts.
   *
   * @throws NullPointerException if {@code nv21} is null
   * @throws IllegalArgumentException unless width and height are positive and even, the colour
   *     image of {@code width * height * 3} bytes fits in a Java array, and {@code nv21} holds
   *     exactly {@code width * height * 3 / 2} bytes
   */
  public void addNV21Frame(int index, @NotNull byte[] nv21, int width, int height) {
    addNV21Frame(index, nv21, width, height, YuvRange.FULL);
  }

  /**
   * Stores an NV21 frame as {@link #addNV21Frame(int, byte[], int, int)} does, with samples of the
   * given range: {@link YuvRange#STUDIO} for decoded video, {@link YuvRange#FULL} (the default) for
   * camera frames.
   *
   * @throws NullPointerException if {@code nv21} or {@code range} is null
   * @throws IllegalArgumentException as {@link #addNV21Frame(int, byte[], int, int)} does
   */
  public void addNV21Frame(
      int index, @NotNull byte[] nv21, int width, int height, @NotNull YuvRange range) {
    onFrame(null, index, ADD_NV21, nv21, checked(range), null, null, width, height, 0, 0, 0);
  }

  /**
   * Stores a BGR frame (three bytes per pixel, rows top to bottom) under {@code index}, replacing
   * any frame there; the grey image is derived from it.
   *
   * @throws NullPointerException if {@code bgr} is null
   * @throws IllegalArgumentException unless width and height are positive, and {@code bgr} holds
   *     exactly {@code width * height * 3} bytes and fits in a Java array
   */
  public void addBgrFrame(int index, @NotNull byte[] bgr, int width, int height) {
    onFrame(null, index, ADD_BGR, bgr, null, null, null, width, height, 0, 0, 0);
  }

  /**
   * Stores an NV21 frame from a buffer, read from its position: {@code width * height * 3 / 2}
   * bytes, the Y plane then interleaved V and U at half resolution. The buffer may hold more.
   *
   * @throws NullPointerException if {@code nv21} is null
   * @throws IllegalArgumentException unless width and height are positive and even, the colour
   *     image of {@code width * height * 3} bytes fits in a Java array, and {@code nv21} has at
   *     least {@code width * height * 3 / 2} bytes remaining
   */
  public void addNV21Frame(int index, @NotNull ByteBuffer nv21, int width, int height) {
    addNV21Frame(index, nv21, width, height, YuvRange.FULL);
  }

  /**
   * Stores an NV21 frame from a buffer as {@link #addNV21Frame(int, ByteBuffer, int, int)} does,
   * with samples of the given range.
   *
   * @throws NullPointerException if {@code nv21} or {@code range} is null
   * @throws IllegalArgumentException as {@link #addNV21Frame(int, ByteBuffer, int, int)} does
   */
  public void addNV21Frame(
      int index, @NotNull ByteBuffer nv21, int width, int height, @NotNull YuvRange range) {
    onFrame(null, index, ADD_NV21_BUFFER, nv21, checked(range), null, null, width, height, 0, 0, 0);
  }

  /**
   * Stores a {@code YUV_420_888} frame as a camera delivers it: the arguments are, in order, what
   * {@code Image.getPlanes()} (or CameraX's {@code ImageProxy.getPlanes()}) gives for planes 0, 1
   * and 2: {@code getBuffer()}, {@code getRowStride()} and, for the chroma planes, {@code
   * getPixelStride()}. U and V hold {@code width / 2} by {@code height / 2} samples; any chroma
   * pixel stride of at least 1 is read correctly. The frame is stored as NV21: its grey image is
   * the Y plane, and its colour image is exactly what the same samples give as NV21.
   *
   * <p>Each plane is read from its buffer's position and only where its samples are: a buffer
   * needs {@code (rows - 1) * rowStride + (cols - 1) * pixelStride + 1} bytes, so one that ends
   * right after its last sample, as a camera's often does, is enough.
   *
   * @throws NullPointerException if a buffer is null
   * @throws IllegalArgumentException unless width and height are positive and even, the colour
   *     image of {@code width * height * 3} bytes fits in a Java array, {@code yRowStride} is at
   *     least {@code width}, {@code uvPixelStride} is at least 1, {@code uvRowStride} is at least
   *     a chroma row ({@code (width / 2 - 1) * uvPixelStride + 1}), and every buffer has the bytes
   *     its plane needs; the message names the argument, what was needed and what was found
   */
  public void addYuv420Frame(int index, int width, int height, @NotNull ByteBuffer y,
      int yRowStride, @NotNull ByteBuffer u, @NotNull ByteBuffer v, int uvRowStride,
      int uvPixelStride) {
    addYuv420Frame(
        index, width, height, y, yRowStride, u, v, uvRowStride, uvPixelStride, YuvRange.FULL);
  }

  /**
   * Stores a {@code YUV_420_888} frame as {@link #addYuv420Frame(int, int, int, ByteBuffer, int,
   * ByteBuffer, ByteBuffer, int, int)} does, with samples of the given range: {@link
   * YuvRange#STUDIO} for frames a video decoder gives, {@link YuvRange#FULL} (the default) for a
   * camera's.
   *
   * @throws NullPointerException if a buffer or {@code range} is null
   * @throws IllegalArgumentException as the form without a range does
   */
  public void addYuv420Frame(int index, int width, int height, @NotNull ByteBuffer y,
      int yRowStride, @NotNull ByteBuffer u, @NotNull ByteBuffer v, int uvRowStride,
      int uvPixelStride, @NotNull YuvRange range) {
    onFrame(null, index, ADD_YUV420, y, u, v, checked(range), width, height, yRowStride,
        uvRowStride, uvPixelStride);
  }

  /**
   * Stores a colour frame of four bytes per pixel in the order R, G, B, A, as {@code
   * Bitmap.copyPixelsToBuffer} writes an {@code ARGB_8888} bitmap, read from the buffer's position
   * with {@code rowStride} bytes from one row to the next. Alpha is ignored; the colour image is
   * the frame's BGR and the grey image is derived from it, as for {@link #addBgrFrame}.
   *
   * @throws NullPointerException if {@code rgba} is null
   * @throws IllegalArgumentException unless width and height are positive, the colour image of
   *     {@code width * height * 3} bytes fits in a Java array, {@code rowStride} is at least {@code
   *     4 * width}, and {@code rgba} has at least {@code (height - 1) * rowStride + 4 * width}
   *     bytes remaining
   */
  public void addRgbaFrame(
      int index, @NotNull ByteBuffer rgba, int width, int height, int rowStride) {
    onFrame(null, index, ADD_RGBA, rgba, null, null, null, width, height, rowStride, 0, 0);
  }

  /** Removes the frame under {@code index}, if there is one. */
  public void removeFrame(int index) {
    onFrame(null, index, REMOVE, null, null, null, null, 0, 0, 0, 0, 0);
  }

  /** The number of frames held. */
  public int size() {
    long pool = handle.acquire();
    try {
      return image_poolJNI.getCount(pool, this);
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
  public @Nullable byte[] readGrey(int index) {
    byte[][] copy = new byte[1][];
    onFrame(null, index, READ_GREY, copy, null, null, null, 0, 0, 0, 0, 0);
    return copy[0];
  }

  /** A copy of the frame's colour image, three bytes per pixel in BGR order, or null. */
  public @Nullable byte[] readColour(int index) {
    byte[][] copy = new byte[1][];
    onFrame(null, index, READ_COLOUR, copy, null, null, null, 0, 0, 0, 0, 0);
    return copy[0];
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
  public boolean readGrey(int index, @NotNull byte[] dst, int offset) {
    Objects.requireNonNull(dst, "dst");
    return onFrame(null, index, READ_GREY_INTO_ARRAY, dst, null, null, null, offset, 0, 0, 0, 0)
        != 0;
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
  public boolean readColour(int index, @NotNull byte[] dst, int offset) {
    Objects.requireNonNull(dst, "dst");
    return onFrame(null, index, READ_COLOUR_INTO_ARRAY, dst, null, null, null, offset, 0, 0, 0, 0)
        != 0;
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
  public boolean readGrey(int index, @NotNull ByteBuffer dst) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    return onFrame(null, index, READ_GREY_INTO_BUFFER, dst, array, null, null, 0, 0, 0, 0, 0) != 0;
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
  public boolean readColour(int index, @NotNull ByteBuffer dst) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    return onFrame(null, index, READ_COLOUR_INTO_BUFFER, dst, array, null, null, 0, 0, 0, 0, 0)
        != 0;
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
   *     x the turned width, or the image needs more than {@code dst.remaining()} bytes
   */
  public boolean readRgba(int index, @NotNull ByteBuffer dst, int rowStride, int rotationDegrees) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    return onFrame(
               null, index, READ_RGBA, dst, array, null, null, rowStride, rotationDegrees, 0, 0, 0)
        != 0;
  }

  /**
   * Writes the picture {@code framing} shows of the frame (its crop of the frame, turned clockwise,
   * then mirrored left to right if it says so) as R, G, B, 255 per pixel into a direct or heap
   * buffer from its position on, exactly as {@link #readRgba(int, ByteBuffer, int, int)} writes
   * the whole turned frame: the same picture whose pixels {@link Processor#findLines(int,
   * ImagePool, Framing, LineOptions, java.nio.IntBuffer) findLines} and {@link
   * Processor#findCircles(int, ImagePool, Framing, CircleOptions, java.nio.FloatBuffer)
   * findCircles} give their results in, so a bitmap of it shows what a preview with that crop
   * shows. The image has {@link Framing#shownWidth} x {@link Framing#shownHeight} pixels and takes
   * {@code (shownHeight - 1) * rowStride + 4 * shownWidth} bytes. Conversion, crop, rotation and
   * mirror are one pass; nothing is allocated.
   *
   * @return false, with {@code dst} untouched, if the pool holds no frame under {@code index}
   * @throws NullPointerException if {@code dst} or {@code framing} is null
   * @throws ReadOnlyBufferException if {@code dst} is read-only
   * @throws IllegalArgumentException, with {@code dst} untouched, if the crop does not lie inside
   *     the frame, {@code rowStride} is below 4 x the shown width, or the image needs more than
   *     {@code dst.remaining()} bytes
   */
  public boolean readRgba(
      int index, @NotNull ByteBuffer dst, int rowStride, @NotNull Framing framing) {
    byte[] array = ByteRanges.sinkArray(Objects.requireNonNull(dst, "dst"));
    Objects.requireNonNull(framing, "framing");
    return onFrame(null, index, READ_RGBA_FRAMED, dst, array, framing, null, rowStride, 0, 0, 0, 0)
        != 0;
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
   * The monitor that {@link #onFrame} holds while a call works on frame {@code index}; a test that
   * holds it holds the frame as such a call does.
   */
  Object frameLock(int index) {
    return frames.of(index);
  }

  /**
   * Locks the pool open and returns its handle, for code in this package that makes raw calls with
   * it (tests, benchmarks); calls on a frame go through {@link #onFrame}. Pair with releaseHandle.
   */
  long acquireHandle() {
    return handle.acquire();
  }

  void releaseHandle() {
    handle.release();
  }

  private int frameWidth(int index) {
    return (int) onFrame(null, index, WIDTH, null, null, null, null, 0, 0, 0, 0, 0);
  }

  private int frameHeight(int index) {
    return (int) onFrame(null, index, HEIGHT, null, null, null, null, 0, 0, 0, 0, 0);
  }

  private static long newPool() {
    // Before the native class is touched: see NativeLibraries for why.
    NativeLibraries.load();
    return image_poolJNI.new_image_pool();
  }

  private static int requireFrame(int dimension, int index) {
    if (dimension < 0) {
      throw new NoSuchElementException("no frame under index " + index);
    }
    return dimension;
  }

  /**
   * Makes {@code call} on frame {@code index}: for this pool's own methods, with {@code processor}
   * null, and for a {@link Processor}'s calls on a frame. This is the one place that holds a frame
   * for a call: the processor's handle locked open, if there is a processor, then the frame's
   * monitor, then this pool's handle (the order {@link FrameLocks} gives), each let go in the
   * reverse order. The slots are as {@link FrameCall} describes them.
   *
   * @throws IllegalStateException if the processor or this pool is closed
   */
  <A, B, C, D> long onFrame(@Nullable Processor processor, int index, FrameCall<A, B, C, D> call,
      A object1, B object2, C object3, D object4, int int1, int int2, int int3, int int4,
      int int5) {
    long processorHandle = processor == null ? 0 : processor.acquireHandle();
    try {
      synchronized (frames.of(index)) {
        long poolHandle = handle.acquire();
        try {
          return call.run(processorHandle, processor, poolHandle, this, index, object1, object2,
              object3, object4, int1, int2, int3, int4, int5);
        } finally {
          handle.release();
        }
      }
    } finally {
      if (processor != null) {
        processor.releaseHandle();
      }
    }
  }

  private static final FrameCall<byte[], YuvRange, Void, Void> ADD_NV21 =
      (processorHandle, processor, poolHandle, pool, index, nv21, range, object3, object4, width,
          height, int3, int4, int5) -> {
    image_poolJNI.addNV21(poolHandle, pool, index, nv21, width, height, range == YuvRange.STUDIO);
    return 0;
  };

  private static final FrameCall<byte[], Void, Void, Void> ADD_BGR = (processorHandle, processor,
      poolHandle, pool, index, bgr, object2, object3, object4, width, height, int3, int4, int5) -> {
    image_poolJNI.addBGR(poolHandle, pool, index, bgr, width, height);
    return 0;
  };

  private static final FrameCall<ByteBuffer, YuvRange, Void, Void> ADD_NV21_BUFFER =
      (processorHandle, processor, poolHandle, pool, index, nv21, range, object3, object4, width,
          height, int3, int4, int5) -> {
    long extent = nv21Bytes(width, height);
    image_poolJNI.addNV21Buffer(poolHandle, pool, index, ByteRanges.direct(nv21),
        ByteRanges.sourceArray(nv21, extent), ByteRanges.sourceStart(nv21),
        ByteRanges.sourceLength(nv21, extent), width, height, range == YuvRange.STUDIO);
    return 0;
  };

  private static final FrameCall<ByteBuffer, ByteBuffer, ByteBuffer, YuvRange> ADD_YUV420 =
      (processorHandle, processor, poolHandle, pool, index, y, u, v, range, width, height,
          yRowStride, uvRowStride, uvPixelStride) -> {
    long yExtent = ByteRanges.planeExtent(height, width, yRowStride, 1, 1);
    long uvExtent = ByteRanges.planeExtent(height / 2, width / 2, uvRowStride, uvPixelStride, 1);
    image_poolJNI.addYuv420(poolHandle, pool, index, width, height, ByteRanges.direct(y),
        ByteRanges.sourceArray(y, yExtent), ByteRanges.sourceStart(y),
        ByteRanges.sourceLength(y, yExtent), yRowStride, ByteRanges.direct(u),
        ByteRanges.sourceArray(u, uvExtent), ByteRanges.sourceStart(u),
        ByteRanges.sourceLength(u, uvExtent), ByteRanges.direct(v),
        ByteRanges.sourceArray(v, uvExtent), ByteRanges.sourceStart(v),
        ByteRanges.sourceLength(v, uvExtent), uvRowStride, uvPixelStride, range == YuvRange.STUDIO);
    return 0;
  };

  /** The range, checked for null before anything is called. */
  private static YuvRange checked(YuvRange range) {
    return Objects.requireNonNull(range, "range");
  }

  /** An NV21 frame's bytes: the Y plane, then half as many rows of interleaved V and U. */
  private static long nv21Bytes(int width, int height) {
    return (long) width * height / 2 * 3;
  }

  /** R, G, B and A, one byte each, as the native intake and every RGBA read take a pixel. */
  private static final int RGBA_PIXEL_BYTES = 4;

  private static final FrameCall<ByteBuffer, Void, Void, Void> ADD_RGBA =
      (processorHandle, processor, poolHandle, pool, index, rgba, object2, object3, object4, width,
          height, rowStride, int4, int5) -> {
    long extent =
        ByteRanges.planeExtent(height, width, rowStride, RGBA_PIXEL_BYTES, RGBA_PIXEL_BYTES);
    image_poolJNI.addRgba(poolHandle, pool, index, ByteRanges.direct(rgba),
        ByteRanges.sourceArray(rgba, extent), ByteRanges.sourceStart(rgba),
        ByteRanges.sourceLength(rgba, extent), width, height, rowStride);
    return 0;
  };

  private static final FrameCall<Void, Void, Void, Void> REMOVE =
      (processorHandle, processor, poolHandle, pool, index, object1, object2, object3, object4,
          int1, int2, int3, int4, int5) -> {
    image_poolJNI.removeFrame(poolHandle, pool, index);
    return 0;
  };

  // A new array is what these reads are for; the one-element holder carries it out.
  private static final FrameCall<byte[][], Void, Void, Void> READ_GREY =
      (processorHandle, processor, poolHandle, pool, index, copy, object2, object3, object4, int1,
          int2, int3, int4, int5) -> {
    copy[0] = image_poolJNI.readGrey(poolHandle, pool, index);
    return 0;
  };

  private static final FrameCall<byte[][], Void, Void, Void> READ_COLOUR =
      (processorHandle, processor, poolHandle, pool, index, copy, object2, object3, object4, int1,
          int2, int3, int4, int5) -> {
    copy[0] = image_poolJNI.readColour(poolHandle, pool, index);
    return 0;
  };

  private static final FrameCall<byte[], Void, Void, Void> READ_GREY_INTO_ARRAY =
      (processorHandle, processor, poolHandle, pool, index, dst, object2, object3, object4, offset,
          int2, int3, int4, int5) -> {
    return done(image_poolJNI.readGreyInto(poolHandle, pool, index, null, dst,
        ByteRanges.arrayStart(dst, offset), ByteRanges.arrayRoom(dst, offset)));
  };

  private static final FrameCall<byte[], Void, Void, Void> READ_COLOUR_INTO_ARRAY =
      (processorHandle, processor, poolHandle, pool, index, dst, object2, object3, object4, offset,
          int2, int3, int4, int5) -> {
    return done(image_poolJNI.readColourInto(poolHandle, pool, index, null, dst,
        ByteRanges.arrayStart(dst, offset), ByteRanges.arrayRoom(dst, offset)));
  };

  private static final FrameCall<ByteBuffer, byte[], Void, Void> READ_GREY_INTO_BUFFER =
      (processorHandle, processor, poolHandle, pool, index, dst, array, object3, object4, int1,
          int2, int3, int4, int5) -> {
    return done(image_poolJNI.readGreyInto(poolHandle, pool, index, ByteRanges.direct(dst), array,
        ByteRanges.sinkStart(dst), dst.remaining()));
  };

  private static final FrameCall<ByteBuffer, byte[], Void, Void> READ_COLOUR_INTO_BUFFER =
      (processorHandle, processor, poolHandle, pool, index, dst, array, object3, object4, int1,
          int2, int3, int4, int5) -> {
    return done(image_poolJNI.readColourInto(poolHandle, pool, index, ByteRanges.direct(dst), array,
        ByteRanges.sinkStart(dst), dst.remaining()));
  };

  private static final FrameCall<ByteBuffer, byte[], Void, Void> READ_RGBA =
      (processorHandle, processor, poolHandle, pool, index, dst, array, object3, object4, rowStride,
          rotationDegrees, int3, int4, int5) -> {
    return done(image_poolJNI.readRgbaInto(poolHandle, pool, index, ByteRanges.direct(dst), array,
        ByteRanges.sinkStart(dst), dst.remaining(), rowStride, rotationDegrees));
  };

  private static final FrameCall<ByteBuffer, byte[], Framing, Void> READ_RGBA_FRAMED =
      (processorHandle, processor, poolHandle, pool, index, dst, array, framing, object4, rowStride,
          int2, int3, int4, int5) -> {
    return done(image_poolJNI.readRgbaFramedInto(poolHandle, pool, index, ByteRanges.direct(dst),
        array, ByteRanges.sinkStart(dst), dst.remaining(), rowStride, framing.cropX(),
        framing.cropY(), framing.cropWidth(), framing.cropHeight(), framing.rotationDegrees(),
        framing.isMirrored()));
  };

  private static final FrameCall<Void, Void, Void, Void> WIDTH =
      (processorHandle, processor, poolHandle, pool, index, object1, object2, object3, object4,
          int1, int2, int3, int4, int5) -> {
    return image_poolJNI.frameWidth(poolHandle, pool, index);
  };

  private static final FrameCall<Void, Void, Void, Void> HEIGHT =
      (processorHandle, processor, poolHandle, pool, index, object1, object2, object3, object4,
          int1, int2, int3, int4, int5) -> {
    return image_poolJNI.frameHeight(poolHandle, pool, index);
  };

  /** A read's result as onFrame returns it: whether the frame was there to read. */
  private static long done(boolean read) {
    return read ? 1 : 0;
  }
}
