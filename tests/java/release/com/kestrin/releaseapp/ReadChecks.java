package com.kestrin.releaseapp;

import com.kestrin.vistaloom.ImagePool;
import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.Arrays;

/** Every read, of a BGR frame whose colour image is known byte for byte. */
final class ReadChecks {
  private static final int WIDTH = 48;
  private static final int HEIGHT = 32;
  private static final int[] ROTATIONS = {0, 90, 180, 270};

  private ReadChecks() {}

  static void everyForm() throws Exception {
    byte[] bgr = Pictures.noiseBgr(WIDTH, HEIGHT, 5);
    try (ImagePool pool = new ImagePool()) {
      pool.addBgrFrame(0, bgr, WIDTH, HEIGHT);
      Check.sameBytes(bgr, pool.readColour(0), "readColour");
      byte[] grey = pool.readGrey(0);
      Check.equal(WIDTH * HEIGHT, grey.length, "grey bytes");

      byte[] array = new byte[5 + bgr.length];
      Check.that(pool.readColour(0, array, 5), "colour into an array");
      Check.sameBytes(bgr, Arrays.copyOfRange(array, 5, array.length), "colour into an array");
      Check.that(pool.readGrey(0, array, 1), "grey into an array");
      Check.sameBytes(grey, Arrays.copyOfRange(array, 1, 1 + grey.length), "grey into an array");

      ByteBuffer direct = ByteBuffer.allocateDirect(3 + bgr.length);
      direct.position(3);
      Check.that(pool.readColour(0, direct), "colour into a direct buffer");
      Check.equal(3, direct.position(), "position after the read");
      Check.sameBytes(bgr, remaining(direct), "colour into a direct buffer");
      ByteBuffer heap = ByteBuffer.allocate(grey.length);
      Check.that(pool.readGrey(0, heap), "grey into a heap buffer");
      Check.sameBytes(grey, remaining(heap), "grey into a heap buffer");

      for (int degrees : ROTATIONS) {
        int rowPixels = degrees % 180 == 0 ? WIDTH : HEIGHT;
        int rows = WIDTH * HEIGHT / rowPixels;
        int rowStride = 4 * rowPixels + 8;
        ByteBuffer rgba = ByteBuffer.allocateDirect(rowStride * rows);
        Check.that(pool.readRgba(0, rgba, rowStride, degrees), "RGBA read");
        byte[] packed = new byte[4 * rowPixels * rows];
        for (int row = 0; row < rows; row++) {
          rgba.position(row * rowStride);
          rgba.get(packed, row * 4 * rowPixels, 4 * rowPixels);
        }
        Check.sameBytes(
            Pictures.rotatedRgba(bgr, WIDTH, HEIGHT, degrees), packed, "RGBA turned by " + degrees);
      }

      Check.fails(ReadOnlyBufferException.class, "read-only destination",
          () -> pool.readGrey(0, ByteBuffer.allocate(grey.length).asReadOnlyBuffer()));
      Check.fails(IllegalArgumentException.class, "destination too small",
          () -> pool.readColour(0, new byte[10], 0));
    }
  }

  static void missingFrame() throws Exception {
    try (ImagePool pool = new ImagePool()) {
      Check.that(pool.readGrey(3) == null, "readGrey of a missing frame");
      Check.that(pool.readColour(3) == null, "readColour of a missing frame");
      byte[] dst = new byte[16];
      Arrays.fill(dst, (byte) 9);
      Check.that(!pool.readGrey(3, dst, 0), "grey into an array");
      Check.that(!pool.readColour(3, ByteBuffer.wrap(dst)), "colour into a buffer");
      Check.that(!pool.readRgba(3, ByteBuffer.allocateDirect(64), 16, 90), "RGBA");
      byte[] untouched = new byte[16];
      Arrays.fill(untouched, (byte) 9);
      Check.sameBytes(untouched, dst, "the destination");
    }
  }

  private static byte[] remaining(ByteBuffer buffer) {
    byte[] bytes = new byte[buffer.remaining()];
    buffer.duplicate().get(bytes);
    return bytes;
  }
}
