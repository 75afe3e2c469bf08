package com.kestrin.releaseapp;

import com.kestrin.vistaloom.ImagePool;
import java.nio.ByteBuffer;
import java.util.NoSuchElementException;

/** Every way a frame goes in; each must store the same grey and colour image for one picture. */
final class IntakeChecks {
  private static final int WIDTH = 64;
  private static final int HEIGHT = 48;

  private IntakeChecks() {}

  static void everyForm() throws Exception {
    byte[] nv21 = Pictures.noiseNV21(WIDTH, HEIGHT, 1);
    byte[] y = Pictures.yPlane(nv21, WIDTH, HEIGHT);
    try (ImagePool pool = new ImagePool()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      byte[] colour = pool.readColour(0);
      Check.equal(WIDTH * HEIGHT * 3, colour.length, "colour bytes");

      pool.addNV21Frame(1, offsetDirect(nv21, 7), WIDTH, HEIGHT);
      pool.addNV21Frame(2, ByteBuffer.wrap(padded(nv21, 5), 5, nv21.length), WIDTH, HEIGHT);
      pool.addNV21Frame(3, ByteBuffer.wrap(nv21).asReadOnlyBuffer(), WIDTH, HEIGHT);
      addAsYuvPlanes(pool, 4, nv21, true);
      addAsYuvPlanes(pool, 5, nv21, false);
      for (int index = 0; index <= 5; index++) {
        Check.sameBytes(y, pool.readGrey(index), "grey of YUV frame " + index);
        Check.sameBytes(colour, pool.readColour(index), "colour of YUV frame " + index);
      }

      // Equal channels make a grey equal to them, whatever the weights of the conversion.
      byte[] greyBgr = Pictures.greyAsBgr(y);
      pool.addBgrFrame(6, greyBgr, WIDTH, HEIGHT);
      Check.sameBytes(greyBgr, pool.readColour(6), "colour of the BGR frame");
      Check.sameBytes(y, pool.readGrey(6), "grey of the BGR frame");

      byte[] bgr = Pictures.noiseBgr(WIDTH, HEIGHT, 2);
      pool.addRgbaFrame(7, rgbaRows(bgr, WIDTH * 4 + 12), WIDTH, HEIGHT, WIDTH * 4 + 12);
      Check.sameBytes(bgr, pool.readColour(7), "colour of the RGBA frame");

      Check.equal(8, pool.size(), "frames held");
      Check.equal(WIDTH, pool.width(7), "width");
      Check.equal(HEIGHT, pool.height(7), "height");
      pool.removeFrame(7);
      Check.that(!pool.contains(7), "frame 7 is gone");
      Check.equal(7, pool.size(), "frames held after the removal");
      Check.fails(NoSuchElementException.class, "width of a removed frame", () -> pool.width(7));
    }
  }

  /** Bad arguments throw Java exceptions from native code and leave the old frame alone. */
  static void refusals() throws Exception {
    byte[] nv21 = Pictures.noiseNV21(WIDTH, HEIGHT, 3);
    try (ImagePool pool = new ImagePool()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      Check.fails(IllegalArgumentException.class, "odd width",
          () -> pool.addNV21Frame(0, nv21, WIDTH - 1, HEIGHT));
      Check.fails(IllegalArgumentException.class, "short buffer",
          () -> pool.addNV21Frame(0, ByteBuffer.allocateDirect(10), WIDTH, HEIGHT));
      Check.fails(
          NullPointerException.class, "null array", () -> pool.addBgrFrame(0, null, WIDTH, HEIGHT));
      Check.sameBytes(Pictures.yPlane(nv21, WIDTH, HEIGHT), pool.readGrey(0), "the old frame");
    }
  }

  /**
   * The NV21 frame as a camera's three planes: the Y plane with padded rows, and chroma either
   * interleaved (U and V one byte apart in NV21's own V, U order) or as two planes of their own.
   */
  private static void addAsYuvPlanes(ImagePool pool, int index, byte[] nv21, boolean interleaved) {
    int yStride = WIDTH + 16;
    ByteBuffer y = ByteBuffer.allocateDirect(yStride * (HEIGHT - 1) + WIDTH);
    for (int row = 0; row < HEIGHT; row++) {
      y.position(row * yStride);
      y.put(nv21, row * WIDTH, WIDTH);
    }
    y.clear();
    int chroma = WIDTH * HEIGHT;
    if (interleaved) {
      ByteBuffer vu = ByteBuffer.allocateDirect(nv21.length - chroma);
      vu.put(nv21, chroma, nv21.length - chroma).clear();
      ByteBuffer v = vu.duplicate();
      vu.position(1);
      ByteBuffer u = vu.slice();
      pool.addYuv420Frame(index, WIDTH, HEIGHT, y, yStride, u, v, WIDTH, 2);
      return;
    }
    int uvStride = WIDTH / 2 + 3;
    ByteBuffer u = ByteBuffer.allocate(uvStride * HEIGHT / 2);
    ByteBuffer v = ByteBuffer.allocate(uvStride * HEIGHT / 2);
    for (int row = 0; row < HEIGHT / 2; row++) {
      for (int col = 0; col < WIDTH / 2; col++) {
        int sample = chroma + row * WIDTH + 2 * col;
        v.put(row * uvStride + col, nv21[sample]);
        u.put(row * uvStride + col, nv21[sample + 1]);
      }
    }
    pool.addYuv420Frame(index, WIDTH, HEIGHT, y, yStride, u, v, uvStride, 1);
  }

  private static ByteBuffer offsetDirect(byte[] bytes, int offset) {
    ByteBuffer buffer = ByteBuffer.allocateDirect(offset + bytes.length);
    buffer.position(offset);
    buffer.put(bytes);
    buffer.position(offset);
    return buffer;
  }

  private static byte[] padded(byte[] bytes, int offset) {
    byte[] padded = new byte[offset + bytes.length + 3];
    System.arraycopy(bytes, 0, padded, offset, bytes.length);
    return padded;
  }

  /** BGR pixels as R, G, B, A rows {@code rowStride} bytes apart, in a direct buffer. */
  private static ByteBuffer rgbaRows(byte[] bgr, int rowStride) {
    ByteBuffer rgba = ByteBuffer.allocateDirect(rowStride * HEIGHT);
    for (int i = 0; i < WIDTH * HEIGHT; i++) {
      int at = (i / WIDTH) * rowStride + 4 * (i % WIDTH);
      rgba.put(at, bgr[3 * i + 2]).put(at + 1, bgr[3 * i + 1]).put(at + 2, bgr[3 * i]);
      rgba.put(at + 3, (byte) 77);
    }
    return rgba;
  }
}
