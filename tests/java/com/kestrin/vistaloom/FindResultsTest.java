package com.kestrin.vistaloom;

import static com.kestrin.vistaloom.FramingFixtures.crop;
import static com.kestrin.vistaloom.FramingFixtures.photo;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.FramingFixtures.Scene;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.awt.image.BufferedImage;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.Arrays;
import java.util.function.BiFunction;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The overlays' results handed out as numbers: what they are, how they are turned, where they go.
 */
class FindResultsTest extends PoolAndProcessor {
  private static final int FRAME = 1;
  private static final int MARKS = 2;
  private static final int MISSING = 9;
  private static final int UNTOUCHED = 0x5A5A5A5A;
  private static final float UNTOUCHED_FLOAT = -12345.5f;

  /** A camera scene as BGR, as the pool converts it: its grey image is then the Y plane. */
  private static Scene camera(String name, byte[] nv21, int width, int height) {
    return new Scene(name, NativeTestSupport.nv21ToBgr(nv21, width, height), width, height);
  }

  // Odd sizes make the half-size copy round down.
  static Stream<Scene> scenes() {
    BufferedImage photo = photo();
    return Stream.of(crop("photograph", photo, 600, 400), crop("photograph", photo, 599, 399),
        crop("photograph", photo, 321, 241),
        camera("textured", TestScenes.texturedNV21(640, 480, 2), 640, 480),
        camera("bars and discs", FramingFixtures.barsAndDiscs(), 640, 480));
  }

  private void store(Scene scene) {
    pool.addBgrFrame(FRAME, scene.bgr, scene.width, scene.height);
  }

  private int[] lines(int degrees) {
    int[] found = new int[4 * 1024];
    int count = processor.findLines(FRAME, pool, degrees, found, 0);
    assertTrue(count >= 0 && 4 * count <= found.length, "count " + count);
    return Arrays.copyOf(found, 4 * count);
  }

  private float[] circles(int degrees) {
    float[] found = new float[3 * 1024];
    int count = processor.findCircles(FRAME, pool, degrees, found, 0);
    assertTrue(count >= 0 && 3 * count <= found.length, "count " + count);
    return Arrays.copyOf(found, 3 * count);
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("scenes")
  void segmentsRedrawnWithTheOverlaysRuleGiveTheOverlay(Scene scene) {
    store(scene);
    byte[] colour = pool.readColour(FRAME);
    byte[] grey = pool.readGrey(FRAME);
    int[] segments = lines(0);
    assertTrue(segments.length > 0, "the scene must have segments to find");
    assertArrayEquals(colour, pool.readColour(FRAME), "the data must not be drawn");

    byte[] redrawn = NativeTestSupport.drawStrokes(
        colour, scene.width, scene.height, segments, segments.length / 4);
    processor.processImage(FRAME, pool, Processor.DETECT_HOUGH_LINES);
    assertArrayEquals(pool.readColour(FRAME), redrawn);
    assertArrayEquals(grey, pool.readGrey(FRAME));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("scenes")
  void circlesRedrawnWithTheOverlaysRuleGiveTheOverlay(Scene scene) {
    store(scene);
    byte[] colour = pool.readColour(FRAME);
    float[] found = circles(0);
    assertArrayEquals(colour, pool.readColour(FRAME), "the data must not be drawn");

    byte[] redrawn =
        NativeTestSupport.drawMarks(colour, scene.width, scene.height, found, found.length / 3);
    processor.processImage(FRAME, pool, Processor.DETECT_HOUGH_CIRCLES);
    assertArrayEquals(pool.readColour(FRAME), redrawn);
  }

  @Test
  void theCircleScenesHaveCirclesToFind() {
    for (Scene scene : new Scene[] {crop("photograph", photo(), 600, 400),
             camera("discs", TestScenes.discsNV21(640, 480, 3), 640, 480)}) {
      store(scene);
      assertTrue(circles(0).length > 0, scene + " must have circles to find");
    }
  }

  /**
   * Where readRgba puts pixel (x, y) of a frame of this size turned by degrees, found by marking
   * three pixels and reading the turned picture back: {x0, dx/dx, dx/dy, y0, dy/dx, dy/dy}.
   */
  private int[] placement(int width, int height, int degrees) {
    byte[] bgr = new byte[width * height * 3];
    int[][] marked = {{0, 0}, {1, 0}, {0, 1}};
    for (int m = 0; m < marked.length; m++) {
      bgr[3 * (marked[m][1] * width + marked[m][0])] = (byte) (m + 1);
    }
    pool.addBgrFrame(MARKS, bgr, width, height);
    boolean sideways = degrees % 180 != 0;
    int turnedWidth = sideways ? height : width;
    ByteBuffer rgba = ByteBuffer.allocate(4 * width * height);
    assertTrue(pool.readRgba(MARKS, rgba, 4 * turnedWidth, degrees));
    int[][] landed = new int[marked.length][];
    for (int p = 0; p < width * height; p++) {
      // readRgba writes R, G, B: the marks are in the blue byte.
      int mark = rgba.get(4 * p + 2);
      if (mark != 0) {
        landed[mark - 1] = new int[] {p % turnedWidth, p / turnedWidth};
      }
    }
    return new int[] {landed[0][0], landed[1][0] - landed[0][0], landed[2][0] - landed[0][0],
        landed[0][1], landed[1][1] - landed[0][1], landed[2][1] - landed[0][1]};
  }

  @ParameterizedTest
  @ValueSource(ints = {90, 180, 270})
  void turnedResultsLandWhereReadRgbaPutsTheirPixel(int degrees) {
    Scene scene = crop("photograph", photo(), 599, 399);
    int[] map = placement(scene.width, scene.height, degrees);
    store(scene);
    int[] upright = lines(0);
    int[] turned = lines(degrees);
    float[] uprightCircles = circles(0);
    float[] turnedCircles = circles(degrees);
    assertTrue(upright.length > 0 && uprightCircles.length > 0);

    assertEquals(upright.length, turned.length);
    for (int i = 0; i < upright.length; i += 2) {
      int x = upright[i];
      int y = upright[i + 1];
      assertEquals(map[0] + map[1] * x + map[2] * y, turned[i], "x of point " + i / 2);
      assertEquals(map[3] + map[4] * x + map[5] * y, turned[i + 1], "y of point " + i / 2);
    }
    assertEquals(uprightCircles.length, turnedCircles.length);
    for (int i = 0; i < uprightCircles.length; i += 3) {
      float x = uprightCircles[i];
      float y = uprightCircles[i + 1];
      assertEquals(map[0] + map[1] * x + map[2] * y, turnedCircles[i], "x of circle " + i / 3);
      assertEquals(map[3] + map[4] * x + map[5] * y, turnedCircles[i + 1], "y of circle " + i / 3);
      assertEquals(uprightCircles[i + 2], turnedCircles[i + 2], "radius of circle " + i / 3);
    }
  }

  // --- Where the results go -------------------------------------------------------------------

  /** A camera frame with bars and discs, and its segments and circles as the array forms give. */
  private int[] segments;
  private float[] found;

  private void storeBarsAndDiscs() {
    int[][] bars = {{40, 60, 600, 90}, {100, 420, 560, 300}};
    pool.addNV21Frame(FRAME, TestScenes.barsAndDiscsNV21(640, 480, bars, 4), 640, 480);
    segments = lines(0);
    found = circles(0);
    assertTrue(segments.length >= 8 && found.length >= 6, "need two of each");
  }

  private static IntBuffer filledInts(IntBuffer buffer) {
    while (buffer.hasRemaining()) {
      buffer.put(UNTOUCHED);
    }
    buffer.clear();
    return buffer;
  }

  private static FloatBuffer filledFloats(FloatBuffer buffer) {
    while (buffer.hasRemaining()) {
      buffer.put(UNTOUCHED_FLOAT);
    }
    buffer.clear();
    return buffer;
  }

  /** Every int of the buffer through get, whatever its position and limit. */
  private static int[] contents(IntBuffer buffer) {
    IntBuffer all = buffer.duplicate();
    all.clear();
    int[] values = new int[all.remaining()];
    all.get(values);
    return values;
  }

  private static float[] contents(FloatBuffer buffer) {
    FloatBuffer all = buffer.duplicate();
    all.clear();
    float[] values = new float[all.remaining()];
    all.get(values);
    return values;
  }

  /** What a buffer of capacity elements must hold with `results` written from start on. */
  private static int[] placedInts(int[] results, int start, int capacity) {
    int[] expected = new int[capacity];
    Arrays.fill(expected, UNTOUCHED);
    System.arraycopy(results, 0, expected, start, results.length);
    return expected;
  }

  private static float[] placedFloats(float[] results, int start, int capacity) {
    float[] expected = new float[capacity];
    Arrays.fill(expected, UNTOUCHED_FLOAT);
    System.arraycopy(results, 0, expected, start, results.length);
    return expected;
  }

  static Stream<String> bufferKinds() {
    return Stream.of("heap", "heap slice", "direct native", "direct big-endian",
        "direct little-endian", "direct at an odd byte", "view of a heap ByteBuffer");
  }

  private static ByteBuffer bytes(String kind, int elements) {
    if (kind.equals("view of a heap ByteBuffer")) {
      return ByteBuffer.allocate(4 * elements);
    }
    if (kind.equals("direct at an odd byte")) {
      ByteBuffer whole = ByteBuffer.allocateDirect(4 * elements + 1);
      whole.position(1);
      return whole.slice().order(ByteOrder.nativeOrder());
    }
    ByteBuffer direct = ByteBuffer.allocateDirect(4 * elements);
    if (kind.equals("direct native")) {
      return direct.order(ByteOrder.nativeOrder());
    }
    return direct.order(
        kind.equals("direct little-endian") ? ByteOrder.LITTLE_ENDIAN : ByteOrder.BIG_ENDIAN);
  }

  private static IntBuffer ints(String kind, int elements) {
    if (kind.equals("heap")) {
      return filledInts(IntBuffer.allocate(elements));
    }
    if (kind.equals("heap slice")) {
      IntBuffer whole = IntBuffer.allocate(elements + 5);
      whole.position(5);
      return filledInts(whole.slice());
    }
    return filledInts(bytes(kind, elements).asIntBuffer());
  }

  private static FloatBuffer floats(String kind, int elements) {
    if (kind.equals("heap")) {
      return filledFloats(FloatBuffer.allocate(elements));
    }
    if (kind.equals("heap slice")) {
      FloatBuffer whole = FloatBuffer.allocate(elements + 5);
      whole.position(5);
      return filledFloats(whole.slice());
    }
    return filledFloats(bytes(kind, elements).asFloatBuffer());
  }

  /** Every element of the buffer, whatever its position and limit, as a double: exact for both. */
  private static double[] widened(Buffer buffer) {
    if (buffer instanceof IntBuffer) {
      return Arrays.stream(contents((IntBuffer) buffer)).asDoubleStream().toArray();
    }
    float[] values = contents((FloatBuffer) buffer);
    double[] wide = new double[values.length];
    for (int i = 0; i < values.length; i++) {
      wide[i] = values[i];
    }
    return wide;
  }

  /** The buffer form of one kind of result, called on the frame unturned. */
  private interface BufferFind {
    int into(Processor processor, ImagePool pool, Buffer dst);
  }

  /** A kind of result: its size, the buffers it goes into and from where, its array form. */
  private record Results(String name, int perResult, int start,
      BiFunction<String, Integer, Buffer> buffer, BufferFind find,
      Function<FindResultsTest, Buffer> arrayForm) {
    @Override
    public String toString() {
      return name;
    }
  }

  // Segments into IntBuffers and circles into FloatBuffers, each from a position of its own.
  static Stream<Arguments> resultsIntoBufferKinds() {
    BufferFind lines = (p, pool, dst) -> p.findLines(FRAME, pool, 0, (IntBuffer) dst);
    BufferFind circles = (p, pool, dst) -> p.findCircles(FRAME, pool, 0, (FloatBuffer) dst);
    return Stream
        .of(new Results(
                "segments", 4, 3, FindResultsTest::ints, lines, t -> IntBuffer.wrap(t.segments)),
            new Results(
                "circles", 3, 4, FindResultsTest::floats, circles, t -> FloatBuffer.wrap(t.found)))
        .flatMap(results -> bufferKinds().map(kind -> Arguments.of(results, kind)));
  }

  // A limit that leaves room for all but part of the last result: the full count comes back, only
  // whole results are written, nothing past the limit; then an exact fit.
  @ParameterizedTest(name = "{0} into {1}")
  @MethodSource("resultsIntoBufferKinds")
  void resultsGoIntoAnyBufferFromItsPositionAsFarAsTheyFit(Results results, String kind) {
    storeBarsAndDiscs();
    double[] all = widened(results.arrayForm().apply(this));
    int capacity = all.length + 12;
    for (int room : new int[] {all.length - 1, all.length}) {
      Buffer dst = results.buffer().apply(kind, capacity);
      double[] expected = widened(dst);
      System.arraycopy(
          all, 0, expected, results.start(), room / results.perResult() * results.perResult());
      dst.position(results.start()).limit(results.start() + room);

      assertEquals(all.length / results.perResult(), results.find().into(processor, pool, dst));

      assertArrayEquals(expected, widened(dst), "room " + room);
      assertEquals(results.start(), dst.position());
      assertEquals(results.start() + room, dst.limit());
    }
  }

  @Test
  void arraysAreWrittenFromTheirOffsetAsFarAsTheyFit() {
    storeBarsAndDiscs();
    int[] lineDst = placedInts(new int[0], 0, 7 + segments.length - 2);
    float[] circleDst = placedFloats(new float[0], 0, 2 + found.length);

    assertEquals(segments.length / 4, processor.findLines(FRAME, pool, 0, lineDst, 7));
    assertEquals(found.length / 3, processor.findCircles(FRAME, pool, 0, circleDst, 2));

    int wholeLines = (segments.length - 2) / 4 * 4;
    assertArrayEquals(placedInts(Arrays.copyOf(segments, wholeLines), 7, lineDst.length), lineDst);
    assertArrayEquals(placedFloats(found, 2, circleDst.length), circleDst);

    // An offset at or past the end leaves no room: the count, and nothing written.
    int[] full = placedInts(new int[0], 0, 4);
    assertEquals(segments.length / 4, processor.findLines(FRAME, pool, 0, full, 4));
    assertEquals(segments.length / 4, processor.findLines(FRAME, pool, 0, full, 100));
    assertArrayEquals(placedInts(new int[0], 0, 4), full);
  }

  @Test
  void missingFrameGivesMinusOneAndLeavesTheDestinationAlone() {
    int[] array = placedInts(new int[0], 0, 16);
    float[] floatArray = placedFloats(new float[0], 0, 16);
    IntBuffer direct = ints("direct native", 16);
    FloatBuffer heap = floats("heap", 16);

    assertEquals(-1, processor.findLines(MISSING, pool, 0, array, 0));
    assertEquals(-1, processor.findCircles(MISSING, pool, 90, floatArray, 0));
    assertEquals(-1, processor.findLines(MISSING, pool, 180, direct));
    assertEquals(-1, processor.findCircles(MISSING, pool, 270, heap));

    assertArrayEquals(placedInts(new int[0], 0, 16), array);
    assertArrayEquals(placedFloats(new float[0], 0, 16), floatArray);
    assertArrayEquals(placedInts(new int[0], 0, 16), contents(direct));
    assertArrayEquals(placedFloats(new float[0], 0, 16), contents(heap));
  }

  /** One call the processor must refuse. */
  private interface Call {
    void run(Processor processor, ImagePool pool);
  }

  private static Arguments refused(
      String name, Class<? extends Exception> thrown, String message, Object dst, Call call) {
    return Arguments.of(name, thrown, message, dst, call);
  }

  static Stream<Arguments> badArguments() {
    int[] array = placedInts(new int[0], 0, 64);
    IntBuffer direct = ints("direct native", 64);
    FloatBuffer heap = floats("heap", 64);
    IntBuffer readOnlyHeap = ints("heap", 64).asReadOnlyBuffer();
    FloatBuffer readOnlyDirect = floats("direct big-endian", 64).asReadOnlyBuffer();
    return Stream.of(refused("negative offset", IllegalArgumentException.class,
                         "offset must not be negative, got -1", array,
                         (p, pool) -> p.findLines(FRAME, pool, 0, array, -1)),
        refused("negative offset, missing frame", IllegalArgumentException.class,
            "offset must not be negative, got -3", null,
            (p, pool) -> p.findCircles(MISSING, pool, 0, new float[4], -3)),
        refused("rotation 45", IllegalArgumentException.class,
            "rotation must be 0, 90, 180 or 270 degrees, got 45", direct,
            (p, pool) -> p.findLines(FRAME, pool, 45, direct)),
        refused("rotation -90, missing frame", IllegalArgumentException.class, "got -90", heap,
            (p, pool) -> p.findCircles(MISSING, pool, -90, heap)),
        refused("read-only heap buffer", ReadOnlyBufferException.class, null, readOnlyHeap,
            (p, pool) -> p.findLines(FRAME, pool, 0, readOnlyHeap)),
        refused("read-only direct buffer", ReadOnlyBufferException.class, null, readOnlyDirect,
            (p, pool) -> p.findCircles(FRAME, pool, 0, readOnlyDirect)),
        refused("null buffer", NullPointerException.class, "dst", null,
            (p, pool) -> p.findLines(FRAME, pool, 0, (IntBuffer) null)),
        refused("null array, missing frame", NullPointerException.class, "dst", null,
            (p, pool) -> p.findCircles(MISSING, pool, 0, (float[]) null, 0)),
        refused("null pool", NullPointerException.class, "pool", null,
            (p, pool) -> p.findLines(FRAME, null, 0, new int[4], 0)));
  }

  private static Object snapshot(Object dst) {
    if (dst instanceof int[]) {
      return ((int[]) dst).clone();
    }
    if (dst instanceof IntBuffer) {
      return contents((IntBuffer) dst);
    }
    if (dst instanceof FloatBuffer) {
      return contents((FloatBuffer) dst);
    }
    return null;
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsThrowAndLeaveTheDestinationAlone(
      String name, Class<? extends Exception> thrown, String message, Object dst, Call call) {
    storeBarsAndDiscs();
    Object before = snapshot(dst);
    int position = dst instanceof Buffer ? ((Buffer) dst).position() : 0;

    Exception e = assertThrows(thrown, () -> call.run(processor, pool));

    if (message != null) {
      assertTrue(e.getMessage() != null && e.getMessage().contains(message), e.getMessage());
    }
    if (before instanceof int[]) {
      assertArrayEquals((int[]) before, (int[]) snapshot(dst));
    } else if (before instanceof float[]) {
      assertArrayEquals((float[]) before, (float[]) snapshot(dst));
    }
    if (dst instanceof Buffer) {
      assertEquals(position, ((Buffer) dst).position());
    }
  }

  @Test
  void findingAllocatesNoJavaMemory() {
    // A small frame: what a call allocates does not depend on the frame's size, and the calls stay
    // quick under emulation.
    pool.addNV21Frame(FRAME, TestScenes.texturedNV21(64, 48, 2), 64, 48);
    int[] array = new int[64];
    float[] floatArray = new float[64];
    IntBuffer direct = ByteBuffer.allocateDirect(256).asIntBuffer();
    FloatBuffer heap = FloatBuffer.allocate(64);
    Call[] calls = {(p, pool)
                        -> p.findLines(FRAME, pool, 90, array, 1),
        (p, pool)
            -> p.findCircles(FRAME, pool, 0, floatArray, 0),
        (p, pool)
            -> p.findLines(FRAME, pool, 270, direct),
        (p, pool) -> p.findCircles(FRAME, pool, 180, heap)};
    String[] names = new String[calls.length];
    Allocations.Call[] counted = new Allocations.Call[calls.length];
    for (int c = 0; c < calls.length; c++) {
      Call call = calls[c];
      names[c] = "call " + c;
      counted[c] = () -> call.run(processor, pool);
    }
    Allocations.assertNone(names, counted);
  }
}
