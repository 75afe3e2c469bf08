package com.kestrin.vistaloom;

import static com.kestrin.vistaloom.FramingFixtures.filledFloats;
import static com.kestrin.vistaloom.FramingFixtures.filledInts;
import static com.kestrin.vistaloom.FramingFixtures.shownCircles;
import static com.kestrin.vistaloom.FramingFixtures.shownSegments;
import static com.kestrin.vistaloom.FramingFixtures.snapshot;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.FramingFixtures.Scene;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.awt.image.BufferedImage;
import java.nio.Buffer;
import java.nio.ByteBuffer;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.Arrays;
import java.util.Objects;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * findLines and findCircles on a pool's frame with a framing and options: the defaults give
 * today's results, every option reaches OpenCV as documented, only the region is searched, and
 * the refusals leave the destination alone.
 */
class FramedFindTest extends PoolAndProcessor {
  private static final int FRAME = 1;
  private static final int MISSING = 9;
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;

  private int[] lines(Framing framing, LineOptions options) {
    int[] found = new int[4 * 1024];
    int count = processor.findLines(FRAME, pool, framing, options, found, 0);
    assertTrue(count >= 0 && 4 * count <= found.length, "count " + count);
    return Arrays.copyOf(found, 4 * count);
  }

  private float[] circles(Framing framing, CircleOptions options) {
    float[] found = new float[3 * 1024];
    int count = processor.findCircles(FRAME, pool, framing, options, found, 0);
    assertTrue(count >= 0 && 3 * count <= found.length, "count " + count);
    return Arrays.copyOf(found, 3 * count);
  }

  private static Scene camera(String name, byte[] nv21, int width, int height) {
    return new Scene(name, NativeTestSupport.nv21ToBgr(nv21, width, height), width, height);
  }

  // The scenes of the overlays' own results; odd sizes make the half-size copy round down.
  static Stream<Scene> scenes() {
    BufferedImage photo = FramingFixtures.photo();
    return Stream.of(FramingFixtures.crop("photograph", photo, 600, 400),
        FramingFixtures.crop("photograph", photo, 599, 399),
        FramingFixtures.crop("photograph", photo, 321, 241),
        camera("textured", TestScenes.texturedNV21(WIDTH, HEIGHT, 2), WIDTH, HEIGHT),
        camera("bars and discs", FramingFixtures.barsAndDiscs(), WIDTH, HEIGHT));
  }

  // Today's results are the reference pipeline's (OpenCV called directly on the half-size copy),
  // doubled, turned as the rotation forms always turned them.
  @ParameterizedTest(name = "{0}")
  @MethodSource("scenes")
  void defaultsOnTheWholeFrameGiveTodaysResultsAtEveryRotation(Scene scene) {
    pool.addBgrFrame(FRAME, scene.bgr, scene.width, scene.height);
    byte[] grey = pool.readGrey(FRAME);
    int[] segments = NativeTestSupport.referenceSegments(grey, scene.width, scene.height);
    float[] found = NativeTestSupport.referenceCircles(grey, scene.width, scene.height);
    assertTrue(segments.length > 0, "the scene must have segments to find");

    for (int degrees : FramingFixtures.ROTATIONS) {
      int[] framed = lines(Framing.rotated(degrees), LineOptions.DEFAULTS);
      float[] framedCircles = circles(Framing.rotated(degrees), CircleOptions.DEFAULTS);

      assertArrayEquals(
          shownSegments(segments, scene.width, scene.height, degrees, false), framed, "" + degrees);
      assertArrayEquals(shownCircles(found, scene.width, scene.height, degrees, false),
          framedCircles, "" + degrees);
      int[] old = new int[framed.length + 4];
      float[] oldCircles = new float[framedCircles.length + 3];
      assertEquals(framed.length / 4, processor.findLines(FRAME, pool, degrees, old, 0));
      assertEquals(
          framedCircles.length / 3, processor.findCircles(FRAME, pool, degrees, oldCircles, 0));
      assertArrayEquals(framed, Arrays.copyOf(old, framed.length));
      assertArrayEquals(framedCircles, Arrays.copyOf(oldCircles, framedCircles.length));
    }
  }

  /** The framing's region of the 640x480 frame: x, y, width, height. */
  private static int[] regionOf(Framing framing) {
    return framing.hasCrop()
        ? new int[] {framing.cropX(), framing.cropY(), framing.cropWidth(), framing.cropHeight()}
        : new int[] {0, 0, WIDTH, HEIGHT};
  }

  private static int factor(WorkingScale scale) {
    return scale == WorkingScale.HALF ? 2 : 1;
  }

  static Stream<Arguments> lineCases() {
    return Stream.of(Arguments.of("defaults, odd crop turned and mirrored",
                         Framing.of(37, 23, 501, 401, 90, true), LineOptions.DEFAULTS),
        Arguments.of("full scale, crop turned half", Framing.of(20, 40, 600, 420, 180, false),
            LineOptions.builder()
                .scale(WorkingScale.FULL)
                .votes(60)
                .minLength(50)
                .maxGap(5)
                .build()),
        Arguments.of("Canny's options", Framing.rotated(270),
            LineOptions.builder().cannyThresholds(50, 150).cannyAperture(5).cannyL2(true).build()),
        Arguments.of("the accumulator's options, mirrored", Framing.WHOLE_FRAME.withMirror(true),
            LineOptions.builder()
                .distanceResolution(3)
                .angleResolution(Math.PI / 90)
                .votes(40)
                .minLength(80)
                .maxGap(30)
                .build()),
        Arguments.of("a resolution below one pixel of the copy",
            Framing.of(0, 0, 639, 479, 0, true),
            LineOptions.builder().distanceResolution(1.5).votes(100).build()),
        Arguments.of("full scale, crop at the far corner",
            Framing.of(301, 157, 339, 323, 270, true),
            LineOptions.builder()
                .scale(WorkingScale.FULL)
                .cannyThresholds(30, 90)
                .cannyAperture(7)
                .votes(50)
                .minLength(30)
                .maxGap(2)
                .build()));
  }

  // The expected segments come from OpenCV on a copy of the region (which cannot read past it),
  // moved into the shown picture by geometry written out by hand.
  @ParameterizedTest(name = "{0}")
  @MethodSource("lineCases")
  void lineOptionsReachOpenCvOnTheRegionAlone(String name, Framing framing, LineOptions o) {
    byte[] nv21 = FramingFixtures.barsAndDiscs();
    pool.addNV21Frame(FRAME, nv21, WIDTH, HEIGHT);
    int[] r = regionOf(framing);
    int[] inRegion = NativeTestSupport.cropSegments(TestScenes.yPlane(nv21, WIDTH, HEIGHT), WIDTH,
        HEIGHT, r[0], r[1], r[2], r[3], factor(o.scale()), o.cannyLower(), o.cannyUpper(),
        o.cannyAperture(), o.cannyL2(), o.distanceResolution(), o.angleResolution(), o.votes(),
        o.minLength(), o.maxGap());
    assertTrue(inRegion.length > 0, "the case must find segments");

    assertArrayEquals(
        shownSegments(inRegion, r[2], r[3], framing.rotationDegrees(), framing.isMirrored()),
        lines(framing, o));
  }

  static Stream<Arguments> circleCases() {
    return Stream.of(Arguments.of("defaults, odd crop turned and mirrored",
                         Framing.of(37, 23, 501, 401, 90, true), CircleOptions.DEFAULTS),
        Arguments.of("full scale, every option given", Framing.of(100, 100, 500, 380, 180, true),
            CircleOptions.builder()
                .scale(WorkingScale.FULL)
                .blur(7, 1.5)
                .dp(1)
                .minDistance(40)
                .cannyUpper(150)
                .votes(40)
                .radii(30, 60)
                .build()),
        Arguments.of("radii and distance between the copy's pixels", Framing.rotated(90),
            CircleOptions.builder().minDistance(61).radii(41, 55).build()),
        Arguments.of("blur, dp and votes", Framing.of(0, 0, 640, 480, 270, false),
            CircleOptions.builder().blur(3, 0).dp(1.5).votes(60).cannyUpper(180).build()),
        Arguments.of("only a distance given", Framing.WHOLE_FRAME.withMirror(true),
            CircleOptions.builder().minDistance(25).build()),
        Arguments.of("only radii given, full scale", Framing.of(161, 143, 479, 337, 0, false),
            CircleOptions.builder().scale(WorkingScale.FULL).votes(50).radii(40, 56).build()));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("circleCases")
  void circleOptionsReachOpenCvOnTheRegionAlone(String name, Framing framing, CircleOptions o) {
    byte[] nv21 = FramingFixtures.barsAndDiscs();
    pool.addNV21Frame(FRAME, nv21, WIDTH, HEIGHT);
    int[] r = regionOf(framing);
    double minDistance = o.minDistance().orElse(Double.NaN);
    double minRadius = o.hasRadii() ? o.minRadius() : Double.NaN;
    float[] inRegion = NativeTestSupport.cropCircles(TestScenes.yPlane(nv21, WIDTH, HEIGHT), WIDTH,
        HEIGHT, r[0], r[1], r[2], r[3], factor(o.scale()), o.blurKernel(), o.blurSigma(), o.dp(),
        minDistance, o.cannyUpper(), o.votes(), minRadius, o.maxRadius());
    assertTrue(inRegion.length > 0, "the case must find circles");

    assertArrayEquals(
        shownCircles(inRegion, r[2], r[3], framing.rotationDegrees(), framing.isMirrored()),
        circles(framing, o));
  }

  // Regions with no rows or columns left at half scale, or too few for the circle search's rule.
  static Stream<Arguments> tinyRegions() {
    return Stream
        .of(Framing.of(0, 0, 1, 1, 0, false), Framing.of(639, 479, 1, 1, 90, true),
            Framing.of(320, 0, 1, 480, 270, false), Framing.of(0, 200, 640, 1, 0, true),
            Framing.of(10, 10, 3, 2, 180, false), Framing.of(0, 0, 640, 15, 90, false))
        .flatMap(f -> Stream.of(WorkingScale.values()).map(s -> Arguments.of(f, s)));
  }

  @ParameterizedTest(name = "{0} {1}")
  @MethodSource("tinyRegions")
  void tinyRegionsAreSearchedWithoutFault(Framing framing, WorkingScale scale) {
    pool.addNV21Frame(FRAME, FramingFixtures.barsAndDiscs(), WIDTH, HEIGHT);
    LineOptions lineOptions = LineOptions.builder().scale(scale).votes(1).minLength(0).build();
    CircleOptions circleOptions = CircleOptions.builder().scale(scale).build();
    int[] segments = lines(framing, lineOptions);
    float[] found = circles(framing, circleOptions);
    // The widest window and the nearest centres the options take, on a region far smaller.
    circles(framing, circleOptions.toBuilder().radii(0, 1e6).minDistance(1e-9).build());

    int shownWidth = framing.shownWidth(WIDTH, HEIGHT);
    int shownHeight = framing.shownHeight(WIDTH, HEIGHT);
    for (int i = 0; i < segments.length; i += 2) {
      assertTrue(segments[i] >= 0 && segments[i] < shownWidth && segments[i + 1] >= 0
              && segments[i + 1] < shownHeight,
          "point " + segments[i] + ", " + segments[i + 1] + " outside the shown picture");
    }
    if (scale == WorkingScale.HALF && (framing.cropWidth() < 2 || framing.cropHeight() < 2)) {
      assertEquals(0, segments.length, "no copy is left to search");
      assertEquals(0, found.length, "no copy is left to search");
    }
  }

  @Test
  void aMissingFrameGivesMinusOneWhateverTheCropAndLeavesTheDestinationAlone() {
    int[] array = filledInts(16);
    FloatBuffer heap = FloatBuffer.wrap(filledFloats(16));
    Framing outside = Framing.of(5000, 5000, 10, 10, 90, true);

    assertEquals(-1, processor.findLines(MISSING, pool, outside, LineOptions.DEFAULTS, array, 0));
    assertEquals(-1, processor.findCircles(MISSING, pool, outside, CircleOptions.DEFAULTS, heap));

    assertArrayEquals(filledInts(16), array);
    assertArrayEquals(filledFloats(16), FramingFixtures.contents(heap));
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
    int[] array = filledInts(64);
    float[] floatArray = filledFloats(64);
    IntBuffer direct = ByteBuffer.allocateDirect(256).asIntBuffer().put(filledInts(64)).clear();
    FloatBuffer heap = FloatBuffer.wrap(filledFloats(64));
    IntBuffer readOnly = IntBuffer.wrap(filledInts(64)).asReadOnlyBuffer();
    FloatBuffer readOnlyDirect = ByteBuffer.allocateDirect(256)
                                     .asFloatBuffer()
                                     .put(filledFloats(64))
                                     .clear()
                                     .asReadOnlyBuffer();
    LineOptions lines = LineOptions.DEFAULTS;
    CircleOptions circles = CircleOptions.DEFAULTS;
    String inside = " does not lie inside the 640x480 frame";
    return Stream.of(refused("crop past the right edge", IllegalArgumentException.class,
                         "Framing crop (x 600, y 0, 41x480)" + inside, array,
                         (p, pool)
                             -> p.findLines(FRAME, pool, Framing.of(600, 0, 41, 480, 0, false),
                                 lines, array, 0)),
        refused("crop past the bottom edge", IllegalArgumentException.class,
            "Framing crop (x 0, y 1, 640x480)" + inside, direct,
            (p, pool)
                -> p.findLines(FRAME, pool, Framing.of(0, 1, 640, 480, 90, true), lines, direct)),
        refused("crop whose end overflows an int", IllegalArgumentException.class,
            "Framing crop (x 2147483647, y 0, 2147483647x1)" + inside, heap,
            (p, pool)
                -> p.findCircles(FRAME, pool,
                    Framing.of(Integer.MAX_VALUE, 0, Integer.MAX_VALUE, 1, 0, false), circles,
                    heap)),
        refused("crop past the corner, circles", IllegalArgumentException.class,
            "Framing crop (x 630, y 470, 11x11)" + inside, floatArray,
            (p, pool)
                -> p.findCircles(
                    FRAME, pool, Framing.of(630, 470, 11, 11, 270, false), circles, floatArray, 0)),
        refused("negative offset", IllegalArgumentException.class,
            "offset must not be negative, got -2", array,
            (p, pool) -> p.findLines(FRAME, pool, Framing.WHOLE_FRAME, lines, array, -2)),
        refused("negative offset, circles", IllegalArgumentException.class,
            "offset must not be negative, got -1", floatArray,
            (p, pool) -> p.findCircles(FRAME, pool, Framing.WHOLE_FRAME, circles, floatArray, -1)),
        refused("read-only buffer", ReadOnlyBufferException.class, null, readOnly,
            (p, pool) -> p.findLines(FRAME, pool, Framing.WHOLE_FRAME, lines, readOnly)),
        refused("read-only direct buffer", ReadOnlyBufferException.class, null, readOnlyDirect,
            (p, pool) -> p.findCircles(FRAME, pool, Framing.WHOLE_FRAME, circles, readOnlyDirect)),
        refused("null framing", NullPointerException.class, "framing", array,
            (p, pool) -> p.findLines(FRAME, pool, null, lines, array, 0)),
        refused("null options", NullPointerException.class, "options", heap,
            (p, pool) -> p.findCircles(FRAME, pool, Framing.WHOLE_FRAME, null, heap)),
        refused("null buffer", NullPointerException.class, "dst", null,
            (p, pool) -> p.findLines(FRAME, pool, Framing.WHOLE_FRAME, lines, (IntBuffer) null)),
        refused("null array", NullPointerException.class, "dst", null,
            (p, pool)
                -> p.findCircles(FRAME, pool, Framing.WHOLE_FRAME, circles, (float[]) null, 0)),
        refused("null pool", NullPointerException.class, "pool", array,
            (p, pool) -> p.findLines(FRAME, null, Framing.WHOLE_FRAME, lines, array, 0)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsThrowAndLeaveTheDestinationAlone(
      String name, Class<? extends Exception> thrown, String message, Object dst, Call call) {
    pool.addNV21Frame(FRAME, FramingFixtures.barsAndDiscs(), WIDTH, HEIGHT);
    Object before = snapshot(dst);
    int position = dst instanceof Buffer ? ((Buffer) dst).position() : 0;

    Exception e = assertThrows(thrown, () -> call.run(processor, pool));

    if (message != null) {
      assertEquals(message, e.getMessage());
    }
    assertTrue(Objects.deepEquals(before, snapshot(dst)), "the destination was written");
    if (dst instanceof Buffer) {
      assertEquals(position, ((Buffer) dst).position());
    }
  }

  @Test
  void framedFindingAllocatesNoJavaMemory() {
    // A small frame: what a call allocates does not depend on the frame's size.
    pool.addNV21Frame(FRAME, TestScenes.texturedNV21(64, 48, 2), 64, 48);
    Framing framing = Framing.of(3, 5, 57, 41, 90, true);
    LineOptions lineOptions = LineOptions.builder().scale(WorkingScale.FULL).votes(20).build();
    CircleOptions circleOptions = CircleOptions.builder().radii(3, 20).minDistance(9).build();
    int[] array = new int[64];
    float[] floatArray = new float[64];
    IntBuffer direct = ByteBuffer.allocateDirect(256).asIntBuffer();
    FloatBuffer heap = FloatBuffer.allocate(64);
    Allocations.assertNone(new String[] {"lines into an array", "lines into a direct buffer",
                               "circles into an array", "circles into a heap buffer"},
        ()
            -> processor.findLines(FRAME, pool, framing, lineOptions, array, 1),
        ()
            -> processor.findLines(FRAME, pool, framing, lineOptions, direct),
        ()
            -> processor.findCircles(FRAME, pool, framing, circleOptions, floatArray, 0),
        () -> processor.findCircles(FRAME, pool, framing, circleOptions, heap));
  }
}
