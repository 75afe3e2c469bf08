package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/** Reads into the caller's arrays and buffers: plain copies, and RGBA turned for the screen. */
class ReadbackTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final int PROCESSED = 1;
  private static final int SMALL = 2;
  private static final int MISSING = 9;
  private static final byte UNTOUCHED = 0x5A;

  private ImagePool pool;

  @BeforeEach
  void open() {
    pool = new ImagePool();
    try (Processor processor = new Processor()) {
      pool.addNV21Frame(PROCESSED, TestScenes.texturedNV21(WIDTH, HEIGHT, 4), WIDTH, HEIGHT);
      processor.processImage(PROCESSED, pool, Processor.DETECT_HOUGH_LINES);
    }
    pool.addBgrFrame(SMALL, smallBgr(), 5, 3);
  }

  @AfterEach
  void close() {
    pool.close();
  }

  /** Pixel p = 5y + x of the 5x3 frame is B = p, G = 100 + p, R = 200 + p. */
  private static byte[] smallBgr() {
    byte[] bgr = new byte[5 * 3 * 3];
    for (int p = 0; p < 15; p++) {
      bgr[3 * p] = (byte) p;
      bgr[3 * p + 1] = (byte) (100 + p);
      bgr[3 * p + 2] = (byte) (200 + p);
    }
    return bgr;
  }

  private static byte[] filled(int length) {
    byte[] bytes = new byte[length];
    Arrays.fill(bytes, UNTOUCHED);
    return bytes;
  }

  /** Every byte of the buffer, whatever its position, limit or access. */
  private static byte[] contents(ByteBuffer buffer) {
    ByteBuffer all = buffer.duplicate();
    all.clear();
    byte[] bytes = new byte[all.remaining()];
    all.get(bytes);
    return bytes;
  }

  private static ByteBuffer buffer(boolean direct, int capacity) {
    ByteBuffer buffer =
        direct ? ByteBuffer.allocateDirect(capacity) : ByteBuffer.allocate(capacity);
    buffer.put(filled(capacity)).clear();
    return buffer;
  }

  /** What a read of `image` must leave in a buffer of `capacity` bytes written from `start`. */
  private static byte[] placed(byte[] image, int start, int capacity) {
    byte[] expected = filled(capacity);
    System.arraycopy(image, 0, expected, start, image.length);
    return expected;
  }

  @Test
  void arrayReadsMatchTheAllocatingFormsFromTheirOffset() {
    byte[] grey = pool.readGrey(PROCESSED);
    byte[] colour = pool.readColour(PROCESSED);
    byte[] greyDst = filled(grey.length + 10);
    byte[] colourDst = filled(colour.length + 10);

    assertTrue(pool.readGrey(PROCESSED, greyDst, 3));
    assertTrue(pool.readColour(PROCESSED, colourDst, 7));

    assertArrayEquals(placed(grey, 3, greyDst.length), greyDst);
    assertArrayEquals(placed(colour, 7, colourDst.length), colourDst);
  }

  // A heap buffer sliced out of a larger array starts at a non-zero array offset, and the read
  // starts at its position within that.
  @ParameterizedTest
  @ValueSource(strings = {"direct", "heap", "heap slice"})
  void bufferReadsMatchTheAllocatingFormsFromTheirPosition(String kind) {
    byte[] grey = pool.readGrey(PROCESSED);
    byte[] colour = pool.readColour(PROCESSED);
    for (boolean isGrey : new boolean[] {true, false}) {
      byte[] image = isGrey ? grey : colour;
      int capacity = image.length + 20;
      ByteBuffer dst;
      if (kind.equals("heap slice")) {
        ByteBuffer whole = buffer(false, capacity + 6);
        whole.position(6);
        dst = whole.slice();
      } else {
        dst = buffer(kind.equals("direct"), capacity);
      }
      dst.position(11).limit(11 + image.length + 2);

      assertTrue(isGrey ? pool.readGrey(PROCESSED, dst) : pool.readColour(PROCESSED, dst));

      assertEquals(11, dst.position());
      assertEquals(11 + image.length + 2, dst.limit());
      assertArrayEquals(placed(image, 11, capacity), contents(dst));
    }
  }

  // The 5x3 frame's pixels by their number p (see smallBgr), row by row, after each turn.
  static Stream<Arguments> smallTurns() {
    return Stream.of(
        Arguments.of(0, 5, 3, new int[] {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
        Arguments.of(90, 3, 5, new int[] {10, 5, 0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4}),
        Arguments.of(180, 5, 3, new int[] {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}),
        Arguments.of(270, 3, 5, new int[] {4, 9, 14, 3, 8, 13, 2, 7, 12, 1, 6, 11, 0, 5, 10}));
  }

  @ParameterizedTest
  @MethodSource("smallTurns")
  void rgbaTurnsTheSmallFrameAsWrittenOutByHand(int degrees, int width, int height, int[] pixels) {
    int stride = 4 * width + 3;
    int start = 2;
    for (boolean direct : new boolean[] {true, false}) {
      ByteBuffer dst = buffer(direct, start + height * stride);
      dst.position(start);

      assertTrue(pool.readRgba(SMALL, dst, stride, degrees));

      byte[] expected = filled(dst.capacity());
      for (int i = 0; i < pixels.length; i++) {
        int at = start + (i / width) * stride + 4 * (i % width);
        expected[at] = (byte) (200 + pixels[i]);
        expected[at + 1] = (byte) (100 + pixels[i]);
        expected[at + 2] = (byte) pixels[i];
        expected[at + 3] = (byte) 255;
      }
      assertArrayEquals(expected, contents(dst), degrees + " degrees, direct " + direct);
      assertEquals(start, dst.position());
    }
  }

  @ParameterizedTest
  @ValueSource(ints = {0, 90, 180, 270})
  void rgbaOfAProcessedFrameMatchesOpenCvRotateThenConvert(int degrees) {
    boolean swapped = degrees % 180 != 0;
    int width = swapped ? HEIGHT : WIDTH;
    int height = swapped ? WIDTH : HEIGHT;
    int stride = 4 * width + 16;
    byte[] rgba = NativeTestSupport.rotatedRgba(pool.readColour(PROCESSED), WIDTH, HEIGHT, degrees);
    byte[] expected = filled(5 + height * stride);
    for (int y = 0; y < height; y++) {
      System.arraycopy(rgba, y * 4 * width, expected, 5 + y * stride, 4 * width);
    }
    for (boolean direct : new boolean[] {true, false}) {
      ByteBuffer dst = buffer(direct, expected.length);
      dst.position(5);
      assertTrue(pool.readRgba(PROCESSED, dst, stride, degrees));
      assertArrayEquals(expected, contents(dst), "direct " + direct);
    }
  }

  /** One read the pool must refuse: the call, the destination's bytes, the expected outcome. */
  private interface Read {
    void run(ImagePool pool) throws Exception;
  }

  private static Arguments refused(
      String name, Class<? extends Exception> thrown, String message, Object dst, Read read) {
    return Arguments.of(name, thrown, message, dst, read);
  }

  static Stream<Arguments> badArguments() {
    // The processed frame is 640x480: 307,200 grey bytes, 921,600 colour bytes.
    byte[] array = filled(WIDTH * HEIGHT * 3);
    ByteBuffer heap = buffer(false, WIDTH * HEIGHT * 4);
    ByteBuffer direct = buffer(true, WIDTH * HEIGHT * 4);
    ByteBuffer readOnlyHeap = buffer(false, WIDTH * HEIGHT * 4).asReadOnlyBuffer();
    ByteBuffer readOnlyDirect = buffer(true, WIDTH * HEIGHT * 4).asReadOnlyBuffer();
    return Stream.of(refused("grey array too small from its offset", IllegalArgumentException.class,
                         "room for 307199 bytes, the 640x480 grey image needs 307200", array,
                         p -> p.readGrey(PROCESSED, array, WIDTH * HEIGHT * 2 + 1)),
        refused("colour array too small", IllegalArgumentException.class,
            "room for 921599 bytes, the 640x480 colour image needs 921600", array,
            p -> p.readColour(PROCESSED, array, 1)),
        refused("offset past the array's end", IllegalArgumentException.class, "room for 0 bytes",
            array, p -> p.readGrey(PROCESSED, array, array.length + 5)),
        refused("negative offset", IllegalArgumentException.class,
            "offset must not be negative, got -1", array, p -> p.readGrey(PROCESSED, array, -1)),
        refused("negative offset, missing frame", IllegalArgumentException.class,
            "offset must not be negative, got -4", array, p -> p.readColour(MISSING, array, -4)),
        refused("colour buffer too small from its position", IllegalArgumentException.class,
            "room for 921599 bytes", heap,
            p -> p.readColour(PROCESSED, heap.duplicate().position(WIDTH * HEIGHT * 4 - 921599))),
        refused("grey buffer too small to its limit", IllegalArgumentException.class,
            "room for 100 bytes", direct,
            p -> p.readGrey(PROCESSED, direct.duplicate().limit(100))),
        refused("rgba buffer too small", IllegalArgumentException.class,
            "room for 1228799 bytes, the 640x480 RGBA image with rows 2560 bytes apart"
                + " needs 1228800",
            direct, p -> p.readRgba(PROCESSED, direct.duplicate().position(1), 4 * WIDTH, 0)),
        refused("rotation 45", IllegalArgumentException.class,
            "rotation must be 0, 90, 180 or 270 degrees, got 45", direct,
            p -> p.readRgba(PROCESSED, direct, 4 * WIDTH, 45)),
        refused("rotation -90", IllegalArgumentException.class, "got -90", heap,
            p -> p.readRgba(PROCESSED, heap, 4 * WIDTH, -90)),
        refused("rotation 45, missing frame", IllegalArgumentException.class, "got 45", heap,
            p -> p.readRgba(MISSING, heap, 4 * WIDTH, 45)),
        refused("row stride below the turned width", IllegalArgumentException.class,
            "row stride must be at least 4 x 480 = 1920 bytes for the 480x640 image, got 1919",
            direct, p -> p.readRgba(PROCESSED, direct, 4 * HEIGHT - 1, 90)),
        refused("read-only heap buffer", ReadOnlyBufferException.class, null, readOnlyHeap,
            p -> p.readGrey(PROCESSED, readOnlyHeap)),
        refused("read-only direct buffer", ReadOnlyBufferException.class, null, readOnlyDirect,
            p -> p.readRgba(PROCESSED, readOnlyDirect, 4 * WIDTH, 0)),
        refused("null array", NullPointerException.class, "dst", null,
            p -> p.readColour(PROCESSED, null, 0)),
        refused("null buffer", NullPointerException.class, "dst", null,
            p -> p.readRgba(PROCESSED, null, 4 * WIDTH, 0)),
        refused("null buffer, missing frame", NullPointerException.class, "dst", null,
            p -> p.readGrey(MISSING, (ByteBuffer) null)));
  }

  private static byte[] snapshot(Object dst) {
    if (dst == null) {
      return new byte[0];
    }
    return dst instanceof byte[] ? ((byte[]) dst).clone() : contents((ByteBuffer) dst);
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsThrowAndLeaveTheDestinationAlone(
      String name, Class<? extends Exception> thrown, String message, Object dst, Read read) {
    byte[] before = snapshot(dst);
    int position = dst instanceof ByteBuffer ? ((ByteBuffer) dst).position() : 0;

    Exception e = assertThrows(thrown, () -> read.run(pool));

    if (message != null) {
      assertTrue(e.getMessage() != null && e.getMessage().contains(message), e.getMessage());
    }
    assertArrayEquals(before, snapshot(dst));
    if (dst instanceof ByteBuffer) {
      assertEquals(position, ((ByteBuffer) dst).position());
    }
  }

  @Test
  void missingFrameReadsAsFalseAndLeavesTheDestinationAlone() {
    byte[] array = filled(64);
    ByteBuffer direct = buffer(true, 64);
    ByteBuffer heap = buffer(false, 64);

    assertFalse(pool.readGrey(MISSING, array, 0));
    assertFalse(pool.readColour(MISSING, array, 0));
    assertFalse(pool.readGrey(MISSING, direct));
    assertFalse(pool.readColour(MISSING, heap));
    assertFalse(pool.readRgba(MISSING, direct, 0, 90));
    assertFalse(pool.readRgba(MISSING, heap, 4, 0));

    assertArrayEquals(filled(64), array);
    assertArrayEquals(filled(64), contents(direct));
    assertArrayEquals(filled(64), contents(heap));
  }

  @Test
  void readsAndSizesAllocateNoJavaMemory() {
    // The small frame: what a read allocates does not depend on the frame's size, and the calls
    // stay quick under emulation.
    byte[] array = new byte[5 * 3 * 3];
    ByteBuffer direct = ByteBuffer.allocateDirect(5 * 3 * 4);
    ByteBuffer heap = ByteBuffer.allocate(5 * 3 * 4);
    Read greyIntoArray = p -> p.readGrey(SMALL, array, 0);
    Read colourIntoArray = p -> p.readColour(SMALL, array, 0);
    Read greyIntoHeap = p -> p.readGrey(SMALL, heap);
    Read colourIntoDirect = p -> p.readColour(SMALL, direct);
    Read rgbaTurnedIntoDirect = p -> p.readRgba(SMALL, direct, 4 * 3, 90);
    Read rgbaTurnedIntoHeap = p -> p.readRgba(SMALL, heap, 4 * 5, 180);
    Read width = p -> p.width(SMALL);
    Read height = p -> p.height(SMALL);
    Read[] reads = {greyIntoArray, colourIntoArray, greyIntoHeap, colourIntoDirect,
        rgbaTurnedIntoDirect, rgbaTurnedIntoHeap, width, height};
    String[] names = new String[reads.length];
    Allocations.Call[] calls = new Allocations.Call[reads.length];
    for (int r = 0; r < reads.length; r++) {
      Read read = reads[r];
      names[r] = "read " + r;
      calls[r] = () -> read.run(pool);
    }
    Allocations.assertNone(names, calls);
  }
}
