package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.lang.management.ManagementFactory;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.Arrays;
import java.util.Random;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Frames as a camera delivers them: YUV_420_888 planes, NV21 and RGBA in ByteBuffers. */
class ImagePoolIntakeTest {
  private final ImagePool pool = new ImagePool();

  @AfterEach
  void close() {
    pool.close();
  }

  /** Y, U and V samples of one frame, row by row without gaps. */
  static final class Samples {
    final int width;
    final int height;
    final byte[] y;
    final byte[] u;
    final byte[] v;

    Samples(int width, int height, byte[] y, byte[] u, byte[] v) {
      this.width = width;
      this.height = height;
      this.y = y;
      this.u = u;
      this.v = v;
    }

    static Samples random(int width, int height, long seed) {
      Random random = new Random(seed);
      byte[] y = new byte[width * height];
      byte[] u = new byte[width * height / 4];
      byte[] v = new byte[width * height / 4];
      random.nextBytes(y);
      random.nextBytes(u);
      random.nextBytes(v);
      return new Samples(width, height, y, u, v);
    }

    static Samples ofNV21(byte[] nv21, int width, int height) {
      byte[] u = new byte[width * height / 4];
      byte[] v = new byte[width * height / 4];
      for (int i = 0; i < u.length; i++) {
        v[i] = nv21[width * height + 2 * i];
        u[i] = nv21[width * height + 2 * i + 1];
      }
      return new Samples(width, height, Arrays.copyOf(nv21, width * height), u, v);
    }

    /** The same samples laid out as NV21: Y rows, then V and U in turns. */
    byte[] nv21() {
      byte[] nv21 = Arrays.copyOf(y, width * height * 3 / 2);
      for (int i = 0; i < u.length; i++) {
        nv21[width * height + 2 * i] = v[i];
        nv21[width * height + 2 * i + 1] = u[i];
      }
      return nv21;
    }
  }

  enum Chroma { PLANES_APART, NV21_OVERLAPPING, NV12_OVERLAPPING }

  /** How the planes lie in their buffers; every buffer ends right after its last sample. */
  static final class Layout {
    final String name;
    final int width;
    final int height;
    final int yRowStride;
    final int uvRowStride;
    final int uvPixelStride;
    final Chroma chroma;
    final boolean direct;
    final boolean readOnly;
    final int position;

    Layout(String name, int width, int height, int yRowStride, int uvRowStride, int uvPixelStride,
        Chroma chroma, boolean direct, boolean readOnly, int position) {
      this.name = name;
      this.width = width;
      this.height = height;
      this.yRowStride = yRowStride;
      this.uvRowStride = uvRowStride;
      this.uvPixelStride = uvPixelStride;
      this.chroma = chroma;
      this.direct = direct;
      this.readOnly = readOnly;
      this.position = position;
    }

    @Override
    public String toString() {
      return name;
    }
  }

  static int extent(int rows, int cols, int rowStride, int pixelStride) {
    return (rows - 1) * rowStride + (cols - 1) * pixelStride + 1;
  }

  /** A buffer of position + size bytes of filler, positioned at position. */
  static ByteBuffer filler(Layout l, int size) {
    int capacity = l.position + size;
    ByteBuffer b = l.direct ? ByteBuffer.allocateDirect(capacity) : ByteBuffer.allocate(capacity);
    for (int i = 0; i < b.capacity(); i++) {
      b.put(i, (byte) 0xA5);
    }
    b.position(l.position);
    return b;
  }

  static void put(ByteBuffer b, int start, byte[] samples, int cols, int rowStride, int step) {
    for (int i = 0; i < samples.length; i++) {
      b.put(start + (i / cols) * rowStride + (i % cols) * step, samples[i]);
    }
  }

  /** The Y, U and V buffers of the layout, holding the samples. */
  static ByteBuffer[] planes(Samples s, Layout l) {
    int rows = s.height / 2;
    int cols = s.width / 2;
    ByteBuffer y = filler(l, extent(s.height, s.width, l.yRowStride, 1));
    put(y, l.position, s.y, s.width, l.yRowStride, 1);
    int chroma = extent(rows, cols, l.uvRowStride, l.uvPixelStride);
    ByteBuffer u;
    ByteBuffer v;
    if (l.chroma == Chroma.PLANES_APART) {
      u = filler(l, chroma);
      v = filler(l, chroma);
      put(u, l.position, s.u, cols, l.uvRowStride, l.uvPixelStride);
      put(v, l.position, s.v, cols, l.uvRowStride, l.uvPixelStride);
    } else {
      // One buffer; U and V are views of it one byte apart, each ending at its last sample.
      ByteBuffer shared = filler(l, chroma + 1);
      int uAt = l.position + (l.chroma == Chroma.NV21_OVERLAPPING ? 1 : 0);
      int vAt = l.position + (l.chroma == Chroma.NV21_OVERLAPPING ? 0 : 1);
      put(shared, uAt, s.u, cols, l.uvRowStride, l.uvPixelStride);
      put(shared, vAt, s.v, cols, l.uvRowStride, l.uvPixelStride);
      u = shared.duplicate();
      u.limit(uAt + chroma).position(uAt);
      v = shared.duplicate();
      v.limit(vAt + chroma).position(vAt);
    }
    ByteBuffer[] buffers = {y, u, v};
    if (l.readOnly) {
      for (int i = 0; i < 3; i++) {
        buffers[i] = buffers[i].asReadOnlyBuffer();
      }
    }
    return buffers;
  }

  static Stream<Layout> layouts() {
    Chroma apart = Chroma.PLANES_APART;
    Chroma nv21 = Chroma.NV21_OVERLAPPING;
    Chroma nv12 = Chroma.NV12_OVERLAPPING;
    return Stream.of(new Layout("planar, direct", 64, 48, 64, 32, 1, apart, true, false, 0),
        new Layout("planar, heap", 64, 48, 64, 32, 1, apart, false, false, 0),
        new Layout("NV21-style overlapping, direct", 64, 48, 64, 64, 2, nv21, true, false, 0),
        new Layout("NV12-style overlapping, direct", 64, 48, 64, 64, 2, nv12, true, false, 0),
        new Layout("NV21-style in one heap array", 64, 48, 64, 64, 2, nv21, false, false, 0),
        new Layout("interleaved, buffers apart", 64, 48, 64, 64, 2, apart, true, false, 0),
        new Layout("pixel stride 3", 64, 48, 64, 96, 3, apart, false, false, 0),
        new Layout("read-only heap", 64, 48, 64, 32, 1, apart, false, true, 0),
        new Layout("read-only direct, NV21-style", 64, 48, 64, 64, 2, nv21, true, true, 0),
        new Layout("width 864 in stride 896", 864, 480, 896, 896, 2, nv21, true, false, 0),
        new Layout("width 640 in stride 1024", 640, 480, 1024, 1024, 2, nv12, true, false, 0),
        new Layout("position 5, heap", 64, 48, 70, 40, 1, apart, false, false, 5),
        new Layout("position 7, direct NV21-style", 64, 48, 64, 64, 2, nv21, true, false, 7),
        new Layout("odd half size 6x2", 6, 2, 6, 3, 1, apart, true, false, 0),
        new Layout("smallest 2x2", 2, 2, 2, 2, 2, nv21, true, false, 0));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("layouts")
  void everyLayoutGivesOpenCvsConversionOfTheSameSamplesAsNV21(Layout l) {
    Samples samples = Samples.random(l.width, l.height, 11);
    ByteBuffer[] b = planes(samples, l);
    int[] positions = {b[0].position(), b[1].position(), b[2].position()};
    int[] limits = {b[0].limit(), b[1].limit(), b[2].limit()};
    if (l.uvRowStride > l.width / 2 * l.uvPixelStride) {
      assertTrue(
          b[1].remaining() < l.uvRowStride * (l.height / 2), "chroma ends at its last sample");
    }

    pool.addYuv420Frame(
        4, l.width, l.height, b[0], l.yRowStride, b[1], b[2], l.uvRowStride, l.uvPixelStride);

    assertArrayEquals(samples.y, pool.readGrey(4));
    assertArrayEquals(
        NativeTestSupport.nv21ToBgr(samples.nv21(), l.width, l.height), pool.readColour(4));
    for (int i = 0; i < 3; i++) {
      assertEquals(positions[i], b[i].position());
      assertEquals(limits[i], b[i].limit());
    }
  }

  @Test
  void nv21BufferIsReadFromItsPosition() {
    byte[] nv21 = TestScenes.texturedNV21(32, 16, 5);
    byte[] expected = NativeTestSupport.nv21ToBgr(nv21, 32, 16);
    ByteBuffer direct = ByteBuffer.allocateDirect(nv21.length + 9);
    direct.position(3);
    direct.put(nv21).position(3);
    byte[] padded = new byte[nv21.length + 10];
    System.arraycopy(nv21, 0, padded, 6, nv21.length);
    ByteBuffer heapSlice = ByteBuffer.wrap(padded, 2, padded.length - 2).slice();
    heapSlice.position(4);
    for (ByteBuffer b : new ByteBuffer[] {direct, heapSlice, heapSlice.asReadOnlyBuffer()}) {
      int position = b.position();
      pool.addNV21Frame(2, b, 32, 16);
      assertArrayEquals(TestScenes.yPlane(nv21, 32, 16), pool.readGrey(2));
      assertArrayEquals(expected, pool.readColour(2));
      assertEquals(position, b.position());
    }
  }

  /** A read-only view of a heap buffer of {@code capacity} bytes that starts with {@code bytes}. */
  private static ByteBuffer readOnlyHeap(byte[] bytes, int capacity) {
    ByteBuffer buffer = ByteBuffer.allocate(capacity);
    buffer.put(bytes).clear();
    return buffer.asReadOnlyBuffer();
  }

  static Stream<Arguments> readOnlyHeapIntakes() {
    int w = 640;
    int h = 480;
    int big = 8 << 20;
    Samples samples = Samples.random(w, h, 12);
    ByteBuffer nv21 = readOnlyHeap(samples.nv21(), big);
    ByteBuffer y = readOnlyHeap(samples.y, big);
    ByteBuffer u = readOnlyHeap(samples.u, big);
    ByteBuffer v = readOnlyHeap(samples.v, big);
    ByteBuffer rgba = readOnlyHeap(new byte[w * h * 4], big);
    return Stream.of(Arguments.of("NV21", w * h * 3 / 2, (Call) p -> p.addNV21Frame(0, nv21, w, h)),
        Arguments.of("YUV_420_888", w * h * 3 / 2,
            (Call) p -> p.addYuv420Frame(0, w, h, y, w, u, v, w / 2, 1)),
        Arguments.of("RGBA", w * h * 4, (Call) p -> p.addRgbaFrame(0, rgba, w, h, 4 * w)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("readOnlyHeapIntakes")
  void aReadOnlyHeapBufferIsCopiedOnlyAsFarAsItsPlanes(String name, int planeBytes, Call call) {
    com.sun.management.ThreadMXBean threads =
        (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
    call.on(pool);
    int calls = 5;
    long before = threads.getCurrentThreadAllocatedBytes();
    for (int i = 0; i < calls; i++) {
      call.on(pool);
    }
    long perCall = (threads.getCurrentThreadAllocatedBytes() - before) / calls;
    // The copies' array headers and nothing else beside the planes' bytes.
    assertTrue(perCall <= planeBytes + 1024, name + " allocated " + perCall + " bytes per call");
  }

  @Test
  void rgbaWithPaddedRowsIsOpenCvsConversion() {
    int width = 21;
    int height = 7;
    int rowStride = 4 * width + 16;
    byte[] rgba = new byte[(height - 1) * rowStride + 4 * width];
    new Random(3).nextBytes(rgba);
    byte[] bgr = NativeTestSupport.rgbaToBgr(rgba, width, height, rowStride);
    byte[] grey = NativeTestSupport.bgrToGrey(bgr, width, height);
    ByteBuffer direct = ByteBuffer.allocateDirect(rgba.length);
    direct.put(rgba).flip();
    for (ByteBuffer b : new ByteBuffer[] {ByteBuffer.wrap(rgba), direct}) {
      pool.addRgbaFrame(1, b, width, height, rowStride);
      assertArrayEquals(bgr, pool.readColour(1));
      assertArrayEquals(grey, pool.readGrey(1));
      assertEquals(0, b.position());
    }
  }

  enum Intake { NV21_ARRAY, NV21_BUFFER, YUV420_PLANAR, YUV420_NV12_OVERLAPPING, RGBA }

  static Stream<Arguments> intakesAndPipelines() {
    return Stream.of(Intake.values())
        .flatMap(intake
            -> Stream
                   .of(Processor.DETECT_CANNY, Processor.DETECT_HOUGH_LINES,
                       Processor.DETECT_HOUGH_CIRCLES)
                   .map(type -> Arguments.of(intake, type)));
  }

  // Frame 0 comes in through the intake; frame 1 is the same picture stored as the grey and BGR
  // images built here, and both must come out of every pipeline alike.
  @ParameterizedTest(name = "{0}, feature type {1}")
  @MethodSource("intakesAndPipelines")
  void processingAFrameOfEachIntakeEqualsProcessingItsBgrFrame(Intake intake, int featureType) {
    int w = 320;
    int h = 240;
    int[][] bars = {{20, 30, 300, 60}, {40, 200, 160, 120}};
    byte[] nv21 = TestScenes.barsAndDiscsNV21(w, h, bars, 21);
    Samples samples = Samples.ofNV21(nv21, w, h);
    byte[] grey = samples.y;
    byte[] bgr = NativeTestSupport.nv21ToBgr(nv21, w, h);
    switch (intake) {
      case NV21_ARRAY:
        pool.addNV21Frame(0, nv21, w, h);
        break;
      case NV21_BUFFER:
        pool.addNV21Frame(0, ByteBuffer.wrap(nv21), w, h);
        break;
      case YUV420_PLANAR:
      case YUV420_NV12_OVERLAPPING:
        boolean planar = intake == Intake.YUV420_PLANAR;
        Layout l = planar
            ? new Layout("planar", w, h, w + 8, w / 2 + 4, 1, Chroma.PLANES_APART, true, false, 0)
            : new Layout("NV12", w, h, w, w, 2, Chroma.NV12_OVERLAPPING, true, false, 0);
        ByteBuffer[] b = planes(samples, l);
        pool.addYuv420Frame(
            0, w, h, b[0], l.yRowStride, b[1], b[2], l.uvRowStride, l.uvPixelStride);
        break;
      case RGBA:
        // The BGR picture as RGBA with an alpha that must be ignored; its grey derived by OpenCV.
        byte[] rgba = new byte[w * h * 4];
        for (int i = 0; i < w * h; i++) {
          rgba[4 * i] = bgr[3 * i + 2];
          rgba[4 * i + 1] = bgr[3 * i + 1];
          rgba[4 * i + 2] = bgr[3 * i];
          rgba[4 * i + 3] = (byte) i;
        }
        pool.addRgbaFrame(0, ByteBuffer.wrap(rgba), w, h, 4 * w);
        grey = NativeTestSupport.bgrToGrey(bgr, w, h);
        break;
    }
    long handle = pool.acquireHandle();
    try {
      NativeTestSupport.putViews(handle, 1, grey, bgr, w, h);
    } finally {
      pool.releaseHandle();
    }
    assertArrayEquals(pool.readGrey(1), pool.readGrey(0), "before processing");
    assertArrayEquals(pool.readColour(1), pool.readColour(0), "before processing");

    try (Processor processor = new Processor()) {
      processor.processImage(0, pool, featureType);
      processor.processImage(1, pool, featureType);
    }
    assertArrayEquals(pool.readGrey(1), pool.readGrey(0));
    assertArrayEquals(pool.readColour(1), pool.readColour(0));
    assertTrue(!Arrays.equals(bgr, pool.readColour(0)), "the pipeline changed nothing");
  }

  static ByteBuffer bytes(int n) {
    return ByteBuffer.allocateDirect(n);
  }

  /** A mapping of an empty file: a direct buffer of no bytes, which may have no address. */
  static ByteBuffer emptyMapping() {
    try {
      Path file = Files.createTempFile("vistaloom-empty", ".bin");
      try (FileChannel channel = FileChannel.open(file, StandardOpenOption.READ)) {
        return channel.map(FileChannel.MapMode.READ_ONLY, 0, 0);
      } finally {
        Files.delete(file);
      }
    } catch (IOException e) {
      throw new UncheckedIOException(e);
    }
  }

  interface Call {
    void on(ImagePool pool);
  }

  static Arguments refused(Class<? extends Throwable> type, String message, Call call) {
    return Arguments.of(message, type, call);
  }

  // Each call is made on a pool that holds frame 0 of 64x48; it must stay as it was.
  static Stream<Arguments> badArguments() {
    int w = 64;
    int h = 48;
    int c = w * h / 4;
    Class<IllegalArgumentException> iae = IllegalArgumentException.class;
    Class<NullPointerException> npe = NullPointerException.class;
    return Stream.of(refused(iae, "YUV420 frame size must be positive, got 0x48",
                         p -> p.addYuv420Frame(0, 0, h, bytes(1), 1, bytes(1), bytes(1), 1, 1)),
        refused(iae, "YUV420 frame size must be even, got 63x48",
            p -> p.addYuv420Frame(0, 63, h, bytes(w * h), 64, bytes(c), bytes(c), 32, 1)),
        refused(iae, "yRowStride 63 is smaller than a row of y (64 bytes)",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h), 63, bytes(c), bytes(c), 32, 1)),
        refused(iae, "uvPixelStride must be at least 1, got 0",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h), w, bytes(c), bytes(c), 32, 0)),
        refused(iae, "uvRowStride 62 is smaller than a row of u (63 bytes)",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h), w, bytes(2 * c), bytes(2 * c), 62, 2)),
        refused(iae, "y has 3071 bytes, its plane of 64x48 samples needs 3072",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h - 1), w, bytes(c), bytes(c), 32, 1)),
        refused(iae, "v has 1534 bytes, its plane of 32x24 samples needs 1535",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h), w, bytes(2 * c), bytes(1534), 64, 2)),
        refused(iae, "would be larger than a Java array can hold",
            p -> p.addYuv420Frame(0, 1 << 30, 2, bytes(1), 1 << 30, bytes(1), bytes(1), 1, 1)),
        refused(npe, "u is null",
            p -> p.addYuv420Frame(0, w, h, bytes(w * h), w, null, bytes(c), 32, 1)),
        refused(iae, "NV21 frame of 64x48 needs 4608 bytes, the buffer has 4607 remaining",
            p -> p.addNV21Frame(0, bytes(w * h * 3 / 2 - 1), w, h)),
        refused(iae, "NV21 frame of 64x48 needs 4608 bytes, the buffer has 0 remaining",
            p -> p.addNV21Frame(0, emptyMapping(), w, h)),
        refused(iae, "y has 0 bytes, its plane of 64x48 samples needs 3072",
            p -> p.addYuv420Frame(0, w, h, emptyMapping(), w, bytes(c), bytes(c), 32, 1)),
        refused(iae, "rgba has 0 bytes, its plane of 64x48 samples needs 12288",
            p -> p.addRgbaFrame(0, emptyMapping(), w, h, 4 * w)),
        refused(iae, "NV21 frame of 46342x46342: its BGR colour image of 6442742892 bytes",
            p -> p.addNV21Frame(0, bytes(16), 46342, 46342)),
        refused(npe, "nv21 is null", p -> p.addNV21Frame(0, (ByteBuffer) null, w, h)),
        refused(iae, "rowStride 255 is smaller than a row of rgba (256 bytes)",
            p -> p.addRgbaFrame(0, bytes(w * h * 4), w, h, 4 * w - 1)),
        refused(iae, "rgba has 12287 bytes, its plane of 64x48 samples needs 12288",
            p -> p.addRgbaFrame(0, bytes(w * h * 4 - 1), w, h, 4 * w)),
        refused(iae, "RGBA frame size must be positive, got 64x-1",
            p -> p.addRgbaFrame(0, bytes(16), w, -1, 4 * w)),
        refused(npe, "rgba is null", p -> p.addRgbaFrame(0, null, w, h, 4 * w)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsAreRefusedByNameAndLeaveTheOldFrame(
      String message, Class<? extends Throwable> type, Call call) {
    pool.addNV21Frame(0, TestScenes.texturedNV21(64, 48, 9), 64, 48);
    byte[] grey = pool.readGrey(0);
    byte[] colour = pool.readColour(0);
    Throwable e = assertThrows(type, () -> call.on(pool));
    assertTrue(e.getMessage().contains(message), e.getMessage());
    assertArrayEquals(grey, pool.readGrey(0));
    assertArrayEquals(colour, pool.readColour(0));
  }
}
