package com.kestrin.vistaloom;

import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;

/**
 * Splits a {@link ByteBuffer} into what the native side takes for one range of bytes: the buffer
 * itself when it is direct, or else its backing array, plus the range's first byte in that buffer
 * or array. The range is the buffer's remaining bytes; position and limit are never changed.
 *
 * <p>Native code then reads or writes the bytes in place: a direct buffer's memory, or the pinned
 * array (see java_bytes.h). Only a read-only heap buffer, whose array Java does not hand out, is
 * copied once into a new array to be read.
 */
final class ByteRanges {
  private ByteRanges() {}

  /** The buffer to pass as the direct source or destination, or null for a heap buffer. */
  static ByteBuffer direct(ByteBuffer buffer) {
    return buffer.isDirect() ? buffer : null;
  }

  /** The array to read from, or null for a direct buffer; pair with {@link #sourceStart}. */
  static byte[] sourceArray(ByteBuffer buffer) {
    if (buffer.isDirect()) {
      return null;
    }
    if (buffer.hasArray()) {
      return buffer.array();
    }
    byte[] copy = new byte[buffer.remaining()];
    buffer.duplicate().get(copy);
    return copy;
  }

  /** Where the range starts in the direct buffer or in {@link #sourceArray}'s array. */
  static int sourceStart(ByteBuffer buffer) {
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
}
