package com.kestrin.vistaloom;

import static com.kestrin.vistaloom.FramingFixtures.filledFloats;
import static com.kestrin.vistaloom.FramingFixtures.filledInts;
import static com.kestrin.vistaloom.FramingFixtures.snapshot;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.ref.WeakReference;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * findLines and findCircles on a Y plane where it lies: whatever buffer holds it, they give what
 * the same samples give as a pool's frame, touch neither its position nor its limit, keep nothing
 * of it, and refuse what cannot be a plane.
 */
class PlaneFindTest extends PoolAndProcessor {
  private static final int FRAME = 1;
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final byte PADDING = (byte) 255;

  /** How a Y plane is held: its buffer, where the samples start, and the row stride. */
  private static final class PlaneKind {
    final String name;
    final boolean direct;
    final boolean readOnly;
    // Bytes before the first sample: the position, or the array offset of a slice.
    final int lead;
    final boolean slice;
    final int rowStride;
    // Whether the buffer ends right after the last sample, or goes on past the last row's padding.
    final boolean endsAtLastSample;

    PlaneKind(String name, boolean direct, boolean readOnly, int lead, boolean slice, int rowStride,
        boolean endsAtLastSample) {
      this.name = name;
      this.direct = direct;
      this.readOnly = readOnly;
      this.lead = lead;
      this.slice = slice;
      this.rowStride = rowStride;
      this.endsAtLastSample = endsAtLastSample;
    }

    /**
     * The Y plane of the nv21 frame held so; bytes that are no sample are bright, so a search that
     * read them would find edges there.
     */
    ByteBuffer hold(byte[] nv21, int width, int height) {
      int end = lead + (height - 1) * rowStride + width;
      int capacity = endsAtLastSample ? end : end + rowStride - width + 9;
      ByteBuffer buffer =
          direct ? ByteBuffer.allocateDirect(capacity) : ByteBuffer.allocate(capacity);
      byte[] bytes = new byte[capacity];
      Arrays.fill(bytes, PADDING);
      for (int row = 0; row < height; row++) {
        System.arraycopy(nv21, row * width, bytes, lead + row * rowStride, width);
      }
      buffer.put(bytes).clear().position(lead);
      if (slice) {
        buffer = buffer.slice();
      }
      return readOnly ? buffer.asReadOnlyBuffer() : buffer;
    }

    @Override
    public String toString() {
      return name;
    }
  }

  static final PlaneKind[] KINDS = {new PlaneKind("direct", true, false, 0, false, WIDTH, false),
      new PlaneKind("direct, read-only", true, true, 0, false, WIDTH, false),
      new PlaneKind("heap", false, false, 0, false, WIDTH, false),
      new PlaneKind("heap slice at array offset 7", false, false, 7, true, WIDTH, false),
      new PlaneKind("heap, read-only", false, true, 0, false, WIDTH, false),
      new PlaneKind("heap, read-only at position 5", false, true, 5, false, WIDTH, false),
      new PlaneKind("direct at position 13", true, false, 13, false, WIDTH, false),
      new PlaneKind("direct slice at byte 3", true, false, 3, true, WIDTH, false),
      new PlaneKind("direct, padded rows", true, false, 0, false, WIDTH + 64, false),
      new PlaneKind("heap, padded rows at position 2", false, false, 2, false, WIDTH + 17, false),
      new PlaneKind("direct, ends after the last sample", true, false, 0, false, WIDTH + 64, true),
      new PlaneKind("heap, ends after the last sample", false, false, 0, false, WIDTH + 3, true),
      new PlaneKind(
          "heap, read-only, ends after the last sample", false, true, 4, false, WIDTH + 8, true)};

  // The whole plane, an odd crop turned and mirrored, and one against the right and bottom edges.
  private static final Framing[] FRAMINGS = {Framing.WHOLE_FRAME,
      Framing.of(37, 23, 501, 401, 90, true), Framing.of(100, 60, 540, 420, 270, false)};

  private static final LineOptions FULL_LINES =
      LineOptions.builder().scale(WorkingScale.FULL).votes(60).minLength(50).maxGap(5).build();
  private static final CircleOptions FULL_CIRCLES =
      CircleOptions.builder().scale(WorkingScale.FULL).votes(40).radii(30, 60).build();

  static Stream<Arguments> planes() {
    List<Arguments> cases = new ArrayList<>();
    for (PlaneKind kind : KINDS) {
      for (Framing framing : FRAMINGS) {
        cases.add(Arguments.of(kind, framing));
      }
    }
    return cases.stream();
  }

  private int[] poolLines(Framing framing, LineOptions options) {
    int[] found = filledInts(4 * 256);
    int count = processor.findLines(FRAME, pool, framing, options, found, 0);
    return Arrays.copyOf(found, 4 * count);
  }

  private float[] poolCircles(Framing framing, CircleOptions options) {
    float[] found = filledFloats(3 * 256);
    int count = processor.findCircles(FRAME, pool, framing, options, found, 0);
    return Arrays.copyOf(found, 3 * count);
  }

  private int[] planeLines(ByteBuffer y, int rowStride, Framing framing, LineOptions options) {
    int[] found = filledInts(4 * 256);
    int count = processor.findLines(WIDTH, HEIGHT, y, rowStride, framing, options, found, 0);
    return Arrays.copyOf(found, 4 * count);
  }

  private float[] planeCircles(
      ByteBuffer y, int rowStride, Framing framing, CircleOptions options) {
    float[] found = filledFloats(3 * 256);
    int count = processor.findCircles(WIDTH, HEIGHT, y, rowStride, framing, options, found, 0);
    return Arrays.copyOf(found, 3 * count);
  }

  @ParameterizedTest(name = "{0}, {1}")
  @MethodSource("planes")
  void thePlaneGivesWhatTheSameSamplesGiveAsAPoolFrame(PlaneKind kind, Framing framing) {
    byte[] nv21 = FramingFixtures.barsAndDiscs();
    pool.addNV21Frame(FRAME, nv21, WIDTH, HEIGHT);
    ByteBuffer y = kind.hold(nv21, WIDTH, HEIGHT);
    int position = y.position();
    int limit = y.limit();

    for (LineOptions options : new LineOptions[] {LineOptions.DEFAULTS, FULL_LINES}) {
      int[] expected = poolLines(framing, options);
      assertTrue(expected.length > 0, "the scene must have segments to find");
      assertArrayEquals(expected, planeLines(y, kind.rowStride, framing, options), "" + options);
    }
    for (CircleOptions options : new CircleOptions[] {CircleOptions.DEFAULTS, FULL_CIRCLES}) {
      float[] expected = poolCircles(framing, options);
      assertTrue(expected.length > 0, "the scene must have circles to find");
      assertArrayEquals(expected, planeCircles(y, kind.rowStride, framing, options), "" + options);
    }
    assertEquals(position, y.position());
    assertEquals(limit, y.limit());
  }

  // The plane forms share the destination's rules with the pool forms: from the position on, as
  // many whole results as fit, position and limit as they were.
  @Test
  void buffersAreWrittenFromTheirPositionAsFarAsTheyFit() {
    byte[] nv21 = FramingFixtures.barsAndDiscs();
    pool.addNV21Frame(FRAME, nv21, WIDTH, HEIGHT);
    ByteBuffer y = KINDS[0].hold(nv21, WIDTH, HEIGHT);
    Framing framing = FRAMINGS[1];
    int[] segments = poolLines(framing, LineOptions.DEFAULTS);
    float[] circles = poolCircles(framing, CircleOptions.DEFAULTS);

    IntBuffer lineDst = ByteBuffer.allocateDirect(4 * (segments.length + 8))
                            .order(ByteOrder.nativeOrder())
                            .asIntBuffer()
                            .put(filledInts(segments.length + 8))
                            .clear();
    lineDst.position(3).limit(3 + segments.length - 1);
    FloatBuffer circleDst = FloatBuffer.wrap(filledFloats(circles.length + 9), 2, circles.length);
    circleDst = circleDst.slice();

    assertEquals(segments.length / 4,
        processor.findLines(WIDTH, HEIGHT, y, WIDTH, framing, LineOptions.DEFAULTS, lineDst));
    assertEquals(circles.length / 3,
        processor.findCircles(WIDTH, HEIGHT, y, WIDTH, framing, CircleOptions.DEFAULTS, circleDst));

    int[] expectedLines = filledInts(segments.length + 8);
    System.arraycopy(segments, 0, expectedLines, 3, segments.length - 4);
    assertArrayEquals(expectedLines, FramingFixtures.contents(lineDst));
    assertEquals(3, lineDst.position());
    assertEquals(3 + segments.length - 1, lineDst.limit());
    assertArrayEquals(circles, FramingFixtures.contents(circleDst));

    // Through the buffer's put, element by element, from a plane read by region out of its array.
    ByteBuffer heapPlane = KINDS[3].hold(nv21, WIDTH, HEIGHT);
    FloatBuffer view = ByteBuffer.allocate(4 * (circles.length + 3))
                           .asFloatBuffer()
                           .put(filledFloats(circles.length + 3))
                           .clear()
                           .position(3);
    assertEquals(circles.length / 3,
        processor.findCircles(
            WIDTH, HEIGHT, heapPlane, WIDTH, framing, CircleOptions.DEFAULTS, view));
    float[] expectedCircles = filledFloats(circles.length + 3);
    System.arraycopy(circles, 0, expectedCircles, 3, circles.length);
    assertArrayEquals(expectedCircles, FramingFixtures.contents(view));
    assertEquals(3, view.position());
  }

  /** Waits until the collector has cleared the reference, so that the buffer's memory is freed. */
  private static void collect(WeakReference<?> reference) throws InterruptedException {
    for (int i = 0; i < 100 && reference.get() != null; i++) {
      System.gc();
      Thread.sleep(10);
    }
    assertNull(reference.get(), "the buffer must be collected");
  }

  // Full scale searches the plane's own memory, no copy of it: a processor that kept a view of it
  // past the call would read freed or rewritten memory in the next.
  @Test
  void nothingRefersToThePlaneOnceTheCallReturns() throws InterruptedException {
    byte[] bars = FramingFixtures.barsAndDiscs();
    byte[] textured = TestScenes.texturedNV21(WIDTH, HEIGHT, 7);
    Framing framing = FRAMINGS[1];
    ByteBuffer first = KINDS[0].hold(bars, WIDTH, HEIGHT);
    assertTrue(planeLines(first, WIDTH, framing, FULL_LINES).length > 0);
    assertTrue(planeCircles(first, WIDTH, framing, FULL_CIRCLES).length > 0);
    // Rewritten, then dropped and freed.
    first.put(new byte[first.capacity()]).clear();
    WeakReference<ByteBuffer> gone = new WeakReference<>(first);
    first = null;
    collect(gone);

    pool.addNV21Frame(FRAME, textured, WIDTH, HEIGHT);
    ByteBuffer second = KINDS[8].hold(textured, WIDTH, HEIGHT);
    assertArrayEquals(poolLines(framing, FULL_LINES),
        planeLines(second, KINDS[8].rowStride, framing, FULL_LINES));
    assertArrayEquals(poolCircles(framing, FULL_CIRCLES),
        planeCircles(second, KINDS[8].rowStride, framing, FULL_CIRCLES));
  }

  /** One plane call that must be refused. */
  private interface Call {
    void run(Processor processor);
  }

  private static Arguments refused(String name, Class<? extends Exception> thrown, String message,
      ByteBuffer y, Object dst, Call call) {
    return Arguments.of(name, thrown, message, y, dst, call);
  }

  /** The refusal of a plane without the bytes it needs, as the pool's intake words it. */
  private static String tooShort(int has, int width, long height, int rowStride) {
    long needs = (height - 1) * rowStride + (width - 1) + 1;
    return "y has " + has + " bytes, its plane of " + width + "x" + height + " samples needs "
        + needs + " ((" + height + " - 1) * " + rowStride + " + (" + width + " - 1) * 1 + 1)";
  }

  static Stream<Arguments> badArguments() {
    int plane = WIDTH * HEIGHT;
    ByteBuffer direct = ByteBuffer.allocateDirect(plane);
    ByteBuffer heap = ByteBuffer.allocate(plane);
    ByteBuffer shortDirect = ByteBuffer.allocateDirect(plane - 1);
    ByteBuffer heapAtOne = ByteBuffer.allocate(plane).position(1);
    ByteBuffer readOnlyAtOne = ByteBuffer.allocate(plane).position(1).asReadOnlyBuffer();
    ByteBuffer paddedShort = ByteBuffer.allocateDirect((HEIGHT - 1) * (WIDTH + 64) + WIDTH - 1);
    int[] array = filledInts(64);
    float[] floatArray = filledFloats(64);
    IntBuffer ints = IntBuffer.wrap(filledInts(64));
    FloatBuffer floats =
        ByteBuffer.allocateDirect(256).asFloatBuffer().put(filledFloats(64)).clear();
    IntBuffer readOnly = IntBuffer.wrap(filledInts(64)).asReadOnlyBuffer();
    Framing whole = Framing.WHOLE_FRAME;
    LineOptions lines = LineOptions.DEFAULTS;
    CircleOptions circles = CircleOptions.DEFAULTS;
    return Stream.of(refused("zero width", IllegalArgumentException.class,
                         "Y plane size must be positive, got 0x480", direct, array,
                         p -> p.findLines(0, HEIGHT, direct, WIDTH, whole, lines, array, 0)),
        refused("negative height", IllegalArgumentException.class,
            "Y plane size must be positive, got 640x-1", heap, floatArray,
            p -> p.findCircles(WIDTH, -1, heap, WIDTH, whole, circles, floatArray, 0)),
        refused("row stride below the width", IllegalArgumentException.class,
            "yRowStride 639 is smaller than a row of y (640 bytes)", direct, ints,
            p -> p.findLines(WIDTH, HEIGHT, direct, WIDTH - 1, whole, lines, ints)),
        refused("negative row stride", IllegalArgumentException.class,
            "yRowStride -640 is smaller than a row of y (640 bytes)", heap, floats,
            p -> p.findCircles(WIDTH, HEIGHT, heap, -WIDTH, whole, circles, floats)),
        refused("direct buffer a byte short", IllegalArgumentException.class,
            tooShort(plane - 1, WIDTH, HEIGHT, WIDTH), shortDirect, array,
            p -> p.findLines(WIDTH, HEIGHT, shortDirect, WIDTH, whole, lines, array, 0)),
        refused("heap buffer a byte short from its position", IllegalArgumentException.class,
            tooShort(plane - 1, WIDTH, HEIGHT, WIDTH), heapAtOne, floatArray,
            p -> p.findCircles(WIDTH, HEIGHT, heapAtOne, WIDTH, whole, circles, floatArray, 0)),
        refused("read-only heap buffer a byte short", IllegalArgumentException.class,
            tooShort(plane - 1, WIDTH, HEIGHT, WIDTH), readOnlyAtOne, array,
            p -> p.findLines(WIDTH, HEIGHT, readOnlyAtOne, WIDTH, whole, lines, array, 0)),
        refused("padded plane a byte short", IllegalArgumentException.class,
            tooShort(paddedShort.capacity(), WIDTH, HEIGHT, WIDTH + 64), paddedShort, ints,
            p -> p.findLines(WIDTH, HEIGHT, paddedShort, WIDTH + 64, whole, lines, ints)),
        refused("a plane far beyond any buffer", IllegalArgumentException.class,
            tooShort(plane, 4096, Integer.MAX_VALUE, 4096), direct, floats,
            p -> p.findCircles(4096, Integer.MAX_VALUE, direct, 4096, whole, circles, floats)),
        refused("crop outside the plane", IllegalArgumentException.class,
            "Framing crop (x 1, y 0, 640x480) does not lie inside the 640x480 frame", heap, array,
            p
            -> p.findLines(
                WIDTH, HEIGHT, heap, WIDTH, Framing.of(1, 0, 640, 480, 90, true), lines, array, 0)),
        refused("crop below the plane", IllegalArgumentException.class,
            "Framing crop (x 0, y 470, 10x11) does not lie inside the 640x480 frame", direct,
            floatArray,
            p
            -> p.findCircles(WIDTH, HEIGHT, direct, WIDTH, Framing.of(0, 470, 10, 11, 0, false),
                circles, floatArray, 0)),
        refused("negative offset", IllegalArgumentException.class,
            "offset must not be negative, got -1", direct, array,
            p -> p.findLines(WIDTH, HEIGHT, direct, WIDTH, whole, lines, array, -1)),
        refused("negative offset, circles", IllegalArgumentException.class,
            "offset must not be negative, got -7", heap, floatArray,
            p -> p.findCircles(WIDTH, HEIGHT, heap, WIDTH, whole, circles, floatArray, -7)),
        refused("read-only destination", ReadOnlyBufferException.class, null, direct, readOnly,
            p -> p.findLines(WIDTH, HEIGHT, direct, WIDTH, whole, lines, readOnly)),
        refused("null plane", NullPointerException.class, "y", null, array,
            p -> p.findLines(WIDTH, HEIGHT, null, WIDTH, whole, lines, array, 0)),
        refused("null framing", NullPointerException.class, "framing", direct, floats,
            p -> p.findCircles(WIDTH, HEIGHT, direct, WIDTH, null, circles, floats)),
        refused("null options", NullPointerException.class, "options", heap, array,
            p -> p.findLines(WIDTH, HEIGHT, heap, WIDTH, whole, null, array, 0)),
        refused("null buffer", NullPointerException.class, "dst", direct, null,
            p -> p.findLines(WIDTH, HEIGHT, direct, WIDTH, whole, lines, (IntBuffer) null)),
        refused("null array", NullPointerException.class, "dst", heap, null,
            p -> p.findCircles(WIDTH, HEIGHT, heap, WIDTH, whole, circles, (float[]) null, 0)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsThrowAndLeaveEveryBufferAlone(String name, Class<? extends Exception> thrown,
      String message, ByteBuffer y, Object dst, Call call) {
    Object before = snapshot(dst);
    int dstPosition = dst instanceof Buffer ? ((Buffer) dst).position() : 0;
    int position = y == null ? 0 : y.position();
    int limit = y == null ? 0 : y.limit();

    Exception e = assertThrows(thrown, () -> call.run(processor));

    if (message != null) {
      assertEquals(message, e.getMessage());
    }
    assertTrue(Objects.deepEquals(before, snapshot(dst)), "the destination was written");
    if (dst instanceof Buffer) {
      assertEquals(dstPosition, ((Buffer) dst).position());
    }
    if (y != null) {
      assertEquals(position, y.position());
      assertEquals(limit, y.limit());
    }
  }

  @Test
  void planeFindingAllocatesNoJavaMemory() {
    // A small plane: what a call allocates does not depend on its size.
    int width = 64;
    int height = 48;
    byte[] nv21 = TestScenes.texturedNV21(width, height, 2);
    ByteBuffer direct =
        new PlaneKind("direct", true, false, 3, false, width + 8, true).hold(nv21, width, height);
    ByteBuffer heap = ByteBuffer.wrap(nv21);
    Framing framing = Framing.of(3, 5, 57, 41, 90, true);
    LineOptions lines = LineOptions.builder().scale(WorkingScale.FULL).votes(20).build();
    CircleOptions circles = CircleOptions.builder().radii(3, 20).minDistance(9).build();
    int stride = width + 8;
    int[] array = new int[64];
    float[] floatArray = new float[64];
    IntBuffer intBuffer = ByteBuffer.allocateDirect(256).asIntBuffer();
    FloatBuffer floatBuffer = ByteBuffer.allocateDirect(256).asFloatBuffer();
    Allocations.assertNone(
        new String[] {"lines into an array", "lines into a direct buffer", "circles into an array",
            "circles into a direct buffer", "lines from a heap plane", "circles from a heap plane"},
        ()
            -> processor.findLines(width, height, direct, stride, framing, lines, array, 0),
        ()
            -> processor.findLines(width, height, direct, stride, framing, lines, intBuffer),
        ()
            -> processor.findCircles(
                width, height, direct, stride, framing, circles, floatArray, 2),
        ()
            -> processor.findCircles(width, height, direct, stride, framing, circles, floatBuffer),
        ()
            -> processor.findLines(width, height, heap, width, framing, lines, array, 1),
        () -> processor.findCircles(width, height, heap, width, framing, circles, floatArray, 0));
  }
}
