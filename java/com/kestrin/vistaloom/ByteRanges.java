package com.kestrin.vistaloom;

import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;

/**
 * Splits a {@link ByteBuffer} into what the native side takes for one range of bytes: the buffer
 * itself when it is direct, or else its backing array, plus the range's first byte in that buffer
 * or array. The range is the buffer's remaining bytes; position and limit are never changed.
 *
 * <p>Native code then checks the range (JavaBytes, java_bytes.h) and reads or writes the bytes: a
 * direct buffer's memory in place, an array by region, exactly the bytes it needs. Only a read-only
 * heap buffer, whose array Java does not hand out, is copied once into a new array to be read, and
 * only as far as the plane it carries reaches. A null source becomes a range with neither a buffer
 * nor an array, which the native side refuses by name.
 */
final class ByteRanges {
  private ByteRanges() {}

  /** The buffer to pass as the direct source or destination, or null for a heap buffer. */
  static ByteBuffer direct(ByteBuffer buffer) {
    return buffer != null && buffer.isDirect() ? buffer : null;
  }

  /**
   * The array to read from, or null for a direct buffer; pair with {@link #sourceStart} and {@link
   * #sourceLength} for the same {@code extent}, the bytes the native side reads from the position
   * on (see {@link #planeExtent}).
   */
  static byte[] sourceArray(ByteBuffer buffer, long extent) {
    if (buffer == null || buffer.isDirect()) {
      return null;
    }
    if (buffer.hasArray()) {
      return buffer.array();
    }
    byte[] copy = new byte[sourceLength(buffer, extent)];
    buffer.duplicate().get(copy);
    return copy;
  }

  /**
   * The range's length: the remaining bytes, or for a read-only heap buffer those of them within
   * {@code extent}, which is all that {@link #sourceArray} copies of it.
   */
  static int sourceLength(ByteBuffer buffer, long extent) {
    if (buffer == null) {
      return 0;
    }
    if (buffer.isDirect() || buffer.hasArray()) {
      return buffer.remaining();
    }
    return (int) Math.max(0, Math.min(buffer.remaining(), extent));
  }

  /**
   * Bytes from a plane's first sample to the end of its last, as the native size checks count
   * them (frame_checks.h); a buffer needs no more. Any nonsense in the arguments is for those
   * checks to report, so the result only has to be small enough then.
   */
  static long planeExtent(int rows, int cols, int rowStride, int pixelStride, int sampleBytes) {
    return (long) (rows - 1) * rowStride + (long) (cols - 1) * pixelStride + sampleBytes;
  }

  /** Where the range starts in the direct buffer or in {@link #sourceArray}'s array. */
  static int sourceStart(ByteBuffer buffer) {
    if (buffer == null) {
      return 0;
    }
    if (buffer.isDirect()) {
      return buffer.position();
    }
    return buffer.hasArray() ? buffer.arrayOffset() + buffer.position() : 0;
  }

  /**
   * The array to write into, or null for a direct buffer; pair with {@link #sinkStart}.
   *
   * @throws ReadOnlyBufferException if the buffer is read-only, direct or not
   */
  static byte[] sinkArray(ByteBuffer buffer) {
    if (buffer.isReadOnly()) {
      throw new ReadOnlyBufferException();
    }
    return buffer.isDirect() ? null : buffer.array();
  }

  /** Where the range starts in the direct buffer or in {@link #sinkArray}'s array. */
  static int sinkStart(ByteBuffer buffer) {
    return buffer.isDirect() ? buffer.position() : buffer.arrayOffset() + buffer.position();
  }

  /**
   * Where a range from {@code offset} to the end of {@code array} starts: the offset itself, for
   * the native side to refuse if negative, or the array's end when it lies past it, where the range
   * holds nothing.
   */
  static int arrayStart(byte[] array, int offset) {
    return Math.min(offset, array.length);
  }

  /** The bytes from {@code offset} to the end of {@code array}; none past it. */
  static int arrayRoom(byte[] array, int offset) {
    return Math.max(0, array.length - offset);
  }
}
