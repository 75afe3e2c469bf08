package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.ViewMapping.ScaleType;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * ViewMapping against the test's own geometry of how a view shows a picture for every scale type,
 * view shape and mirror; its points there and back; the values as a value; and what it refuses.
 */
class ViewMappingTest {
  private static final double VIEW_PX = 1e-3;
  private static final float UNTOUCHED = -12345.5f;

  /** A picture and a view; the name says which of the two is wider for its height. */
  private static final class Shape {
    final String name;
    final int pictureWidth;
    final int pictureHeight;
    final int viewWidth;
    final int viewHeight;

    Shape(String name, int pictureWidth, int pictureHeight, int viewWidth, int viewHeight) {
      this.name = name;
      this.pictureWidth = pictureWidth;
      this.pictureHeight = pictureHeight;
      this.viewWidth = viewWidth;
      this.viewHeight = viewHeight;
    }

    ViewMapping mapping(ScaleType type, boolean mirrored) {
      return ViewMapping.of(pictureWidth, pictureHeight, viewWidth, viewHeight, type, mirrored);
    }

    @Override
    public String toString() {
      return name + " (" + pictureWidth + "x" + pictureHeight + " on " + viewWidth + "x"
          + viewHeight + ")";
    }
  }

  private static final Shape[] SHAPES = {
      new Shape("picture wider", 640, 480, 1080, 2340),
      new Shape("picture taller", 480, 640, 2340, 1080),
      new Shape("same shape", 480, 640, 1080, 1440),
      // Sides whose ratios have no short binary fraction, the picture a little wider.
      new Shape("odd sizes, picture wider", 333, 501, 1079, 1627),
  };

  /**
   * Where the view shows the picture, as left, top, right, bottom, from the scale types' meaning:
   * FILL lays the picture's sides against the view's along the axis in which the picture is
   * relatively shorter, so that it overflows along the other; FIT along the axis in which it is
   * relatively longer, so that it stays inside along the other. START lays the top left corners
   * together, END the bottom right ones, CENTER the centres.
   */
  private static double[] shownRectangle(Shape s, ScaleType type) {
    boolean fills = type.name().startsWith("FILL_");
    boolean pictureWider =
        (long) s.pictureWidth * s.viewHeight > (long) s.pictureHeight * s.viewWidth;
    boolean heightsMeet = fills == pictureWider;
    double width =
        heightsMeet ? s.viewHeight * (double) s.pictureWidth / s.pictureHeight : s.viewWidth;
    double height =
        heightsMeet ? s.viewHeight : s.viewWidth * (double) s.pictureHeight / s.pictureWidth;
    double left;
    double top;
    switch (type.name().substring(type.name().indexOf('_') + 1)) {
      case "START":
        left = 0;
        top = 0;
        break;
      case "CENTER":
        left = s.viewWidth / 2.0 - width / 2;
        top = s.viewHeight / 2.0 - height / 2;
        break;
      case "END":
        left = s.viewWidth - width;
        top = s.viewHeight - height;
        break;
      default:
        throw new AssertionError(type);
    }
    return new double[] {left, top, left + width, top + height};
  }

  /**
   * Where (x, y) of the picture lands: as far across the shown rectangle as it lies across the
   * picture; mirrored, the view's columns are then read from its right edge.
   */
  private static double[] expectedOnView(
      Shape s, ScaleType type, boolean mirrored, double x, double y) {
    double[] r = shownRectangle(s, type);
    double across = r[0] + (r[2] - r[0]) * x / s.pictureWidth;
    double down = r[1] + (r[3] - r[1]) * y / s.pictureHeight;
    return new double[] {mirrored ? s.viewWidth - across : across, down};
  }

  /** The four corners of the picture and its centre, in its continuous coordinates. */
  private static float[] cornersAndCentre(Shape s) {
    float w = s.pictureWidth;
    float h = s.pictureHeight;
    return new float[] {0, 0, w, 0, 0, h, w, h, w / 2, h / 2};
  }

  /** A 3x3 matrix in setValues order applied to (x, y), perspective division included. */
  private static double[] applied(float[] m, double x, double y) {
    double w = m[6] * x + m[7] * y + m[8];
    return new double[] {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
  }

  static Stream<Arguments> cases() {
    List<Arguments> all = new ArrayList<>();
    for (Shape shape : SHAPES) {
      for (ScaleType type : ScaleType.values()) {
        all.add(Arguments.of(shape, type, false));
        all.add(Arguments.of(shape, type, true));
      }
    }
    return all.stream();
  }

  @ParameterizedTest(name = "{0} {1} mirrored={2}")
  @MethodSource("cases")
  void cornersAndCentreLandWhereTheScaleTypePutsThem(Shape s, ScaleType type, boolean mirrored) {
    ViewMapping mapping = s.mapping(type, mirrored);
    float[] matrix = mapping.values();
    float[] points = cornersAndCentre(s);
    float[] mapped = new float[points.length];
    mapping.mapPoints(points, 0, mapped, 0, points.length / 2);

    for (int i = 0; i < points.length; i += 2) {
      double[] expected = expectedOnView(s, type, mirrored, points[i], points[i + 1]);
      String at = "(" + points[i] + ", " + points[i + 1] + ")";
      double[] byMatrix = applied(matrix, points[i], points[i + 1]);
      assertEquals(expected[0], byMatrix[0], VIEW_PX, "matrix x of " + at);
      assertEquals(expected[1], byMatrix[1], VIEW_PX, "matrix y of " + at);
      assertEquals(expected[0], mapped[i], VIEW_PX, "mapPoints x of " + at);
      assertEquals(expected[1], mapped[i + 1], VIEW_PX, "mapPoints y of " + at);
    }
    // Lengths grow alike along both axes, by the shown rectangle's width over the picture's.
    double[] r = shownRectangle(s, type);
    assertEquals((r[2] - r[0]) / s.pictureWidth, mapping.scale(), 1e-6);
    assertEquals((r[3] - r[1]) / s.pictureHeight, mapping.scale(), 1e-6);
  }

  // Worked by hand: 480x640 filling 1080x2340 is 3.65625 times as large, 1755 px wide, and
  // centred 337.5 px past either side; 640x480 fitting it is 1.6875 times as large, 810 px high,
  // and at the bottom 1530 px down.
  static Stream<Arguments> workedValues() {
    return Stream.of(Arguments.of(ScaleType.FILL_CENTER, 480, 640, false,
                         new float[] {3.65625f, 0, -337.5f, 0, 3.65625f, 0, 0, 0, 1}),
        Arguments.of(ScaleType.FILL_CENTER, 480, 640, true,
            new float[] {-3.65625f, 0, 1417.5f, 0, 3.65625f, 0, 0, 0, 1}),
        Arguments.of(ScaleType.FIT_END, 640, 480, false,
            new float[] {1.6875f, 0, 0, 0, 1.6875f, 1530, 0, 0, 1}),
        Arguments.of(ScaleType.FIT_END, 640, 480, true,
            new float[] {-1.6875f, 0, 1080, 0, 1.6875f, 1530, 0, 0, 1}),
        Arguments.of(ScaleType.FILL_START, 640, 480, true,
            new float[] {-4.875f, 0, 1080, 0, 4.875f, 0, 0, 0, 1}));
  }

  @ParameterizedTest(name = "{0} {1}x{2} mirrored={3}")
  @MethodSource("workedValues")
  void valuesOnA1080x2340View(
      ScaleType type, int width, int height, boolean mirrored, float[] values) {
    ViewMapping mapping = ViewMapping.of(width, height, 1080, 2340, type, mirrored);
    assertArrayEquals(values, mapping.values());
    float[] into = new float[12];
    Arrays.fill(into, UNTOUCHED);
    float[] returned = mapping.values(into);
    assertSame(into, returned, "values(dst) returns dst");
    float[] expected = Arrays.copyOf(values, 12);
    Arrays.fill(expected, 9, 12, UNTOUCHED);
    assertArrayEquals(expected, into, "the first nine values written, the rest untouched");
  }

  /** Corners, pixels' centres inside the picture and points outside it, which a view may show. */
  private static float[] spreadPoints(Shape s) {
    float w = s.pictureWidth;
    float h = s.pictureHeight;
    return new float[] {
        0, 0, w, h, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 17.5f, h / 3, -40, h + 25, w + 60.25f, -3};
  }

  @ParameterizedTest(name = "{0} {1} mirrored={2}")
  @MethodSource("cases")
  void pointsMappedOntoTheViewAndBackAreWhereTheyStarted(
      Shape s, ScaleType type, boolean mirrored) {
    ViewMapping mapping = s.mapping(type, mirrored);
    float[] points = spreadPoints(s);
    int count = points.length / 2;
    float[] onView = new float[points.length];
    mapping.mapPoints(points, 0, onView, 0, count);
    float[] back = new float[points.length];
    mapping.unmapPoints(onView, 0, back, 0, count);
    for (int i = 0; i < points.length; i++) {
      assertEquals(points[i], back[i], 1e-3, "coordinate " + i);
    }

    // The convenience form maps the whole array where it is.
    float[] inPlace = points.clone();
    mapping.mapPoints(inPlace);
    assertArrayEquals(onView, inPlace);
  }

  @Test
  void onlyTheRangeFromTheOffsetsIsReadAndWritten() {
    ViewMapping mapping = ViewMapping.of(640, 480, 1080, 2340, ScaleType.FIT_CENTER, true);
    float[] points = {10, 20, 30.5f, 40.5f, 639, 479};
    float[] expected = new float[points.length];
    mapping.mapPoints(points, 0, expected, 0, 3);

    float[] src = new float[11];
    Arrays.fill(src, Float.NaN); // a NaN read would show in the results
    System.arraycopy(points, 0, src, 3, points.length);
    float[] dst = new float[13];
    Arrays.fill(dst, UNTOUCHED);
    mapping.mapPoints(src, 3, dst, 5, 3);

    float[] want = new float[13];
    Arrays.fill(want, UNTOUCHED);
    System.arraycopy(expected, 0, want, 5, expected.length);
    assertArrayEquals(want, dst);
  }

  // The destination overlapping the source in one array, ahead of it, behind it and on it: every
  // point must be read before a write can reach it.
  @ParameterizedTest(name = "source at {0}, destination at {1}")
  @MethodSource("overlaps")
  void overlappingRangesInOneArrayMapAsSeparateArraysDo(int srcOffset, int dstOffset) {
    ViewMapping mapping = ViewMapping.of(480, 640, 1080, 2340, ScaleType.FILL_END, false);
    float[] points = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    float[] expected = new float[points.length];
    mapping.mapPoints(points, 0, expected, 0, 5);
    float[] expectedBack = new float[points.length];
    mapping.unmapPoints(points, 0, expectedBack, 0, 5);

    float[] shared = new float[16];
    System.arraycopy(points, 0, shared, srcOffset, points.length);
    mapping.mapPoints(shared, srcOffset, shared, dstOffset, 5);
    assertArrayEquals(expected, Arrays.copyOfRange(shared, dstOffset, dstOffset + 10));

    System.arraycopy(points, 0, shared, srcOffset, points.length);
    mapping.unmapPoints(shared, srcOffset, shared, dstOffset, 5);
    assertArrayEquals(expectedBack, Arrays.copyOfRange(shared, dstOffset, dstOffset + 10));
  }

  static Stream<Arguments> overlaps() {
    return Stream.of(
        Arguments.of(0, 2), Arguments.of(0, 5), Arguments.of(6, 1), Arguments.of(3, 3));
  }

  @Test
  void valuesAndMappingAllocateNothing() {
    ViewMapping mapping = ViewMapping.of(640, 480, 1080, 2340, ScaleType.FILL_CENTER, true);
    float[] values = new float[9];
    float[] points = new float[4 * 256];
    float[] onView = new float[4 * 256];
    Allocations.assertNone(
        new String[] {"values(dst)", "mapPoints", "mapPoints in place", "unmapPoints"},
        ()
            -> mapping.values(values),
        ()
            -> mapping.mapPoints(points, 0, onView, 0, 512),
        () -> mapping.mapPoints(onView), () -> mapping.unmapPoints(onView, 0, points, 0, 512));
  }

  @Test
  void equalWhenMadeOfTheSamePartsAndNamedByThem() {
    ViewMapping mapping = ViewMapping.of(480, 640, 1080, 2340, ScaleType.FILL_CENTER, true);
    ViewMapping same = ViewMapping.of(480, 640, 1080, 2340, ScaleType.FILL_CENTER, true);
    assertEquals(mapping, same);
    assertEquals(mapping.hashCode(), same.hashCode());
    assertEquals(480, mapping.pictureWidth());
    assertEquals(640, mapping.pictureHeight());
    assertEquals(1080, mapping.viewWidth());
    assertEquals(2340, mapping.viewHeight());
    assertEquals(ScaleType.FILL_CENTER, mapping.scaleType());
    assertTrue(mapping.isMirrored());
    assertEquals("ViewMapping{picture 480x640 onto view 1080x2340, FILL_CENTER, mirrored, "
            + "scale 3.65625}",
        mapping.toString());
    assertEquals("ViewMapping{picture 640x480 onto view 1080x2340, FIT_START, scale 1.6875}",
        ViewMapping.of(640, 480, 1080, 2340, ScaleType.FIT_START, false).toString());

    ViewMapping[] others = {ViewMapping.of(481, 640, 1080, 2340, ScaleType.FILL_CENTER, true),
        ViewMapping.of(480, 641, 1080, 2340, ScaleType.FILL_CENTER, true),
        ViewMapping.of(480, 640, 1081, 2340, ScaleType.FILL_CENTER, true),
        ViewMapping.of(480, 640, 1080, 2341, ScaleType.FILL_CENTER, true),
        ViewMapping.of(480, 640, 1080, 2340, ScaleType.FIT_CENTER, true),
        ViewMapping.of(480, 640, 1080, 2340, ScaleType.FILL_CENTER, false)};
    for (ViewMapping other : others) {
      assertNotEquals(mapping, other, other.toString());
      assertNotEquals(other, mapping, other.toString());
    }
    assertNotEquals(mapping, null);
  }

  private static Arguments refused(
      String name, Class<? extends RuntimeException> type, String message, Executable call) {
    return Arguments.of(name, type, message, call);
  }

  private static final ViewMapping MAPPING =
      ViewMapping.of(640, 480, 1080, 2340, ScaleType.FILL_CENTER, false);
  // The destination of every refused call, which must stay as it is.
  private static final float[] DST = new float[8];

  static Stream<Arguments> refusals() {
    Class<IllegalArgumentException> iae = IllegalArgumentException.class;
    Class<NullPointerException> npe = NullPointerException.class;
    float[] src = new float[8];
    return Stream.of(refused("picture width 0", iae, "pictureWidth must be at least 1, got 0",
                         () -> ViewMapping.of(0, 480, 1080, 2340, ScaleType.FIT_START, false)),
        refused("picture height -1", iae, "pictureHeight must be at least 1, got -1",
            () -> ViewMapping.of(640, -1, 1080, 2340, ScaleType.FIT_START, false)),
        refused("view width 0, not laid out", iae, "viewWidth must be at least 1, got 0",
            () -> ViewMapping.of(640, 480, 0, 2340, ScaleType.FIT_START, false)),
        refused("view height 0", iae, "viewHeight must be at least 1, got 0",
            () -> ViewMapping.of(640, 480, 1080, 0, ScaleType.FIT_START, false)),
        refused("no scale type", npe, "scaleType",
            () -> ViewMapping.of(640, 480, 1080, 2340, null, false)),
        refused("values into 8", iae, "dst must hold at least 9 values, got 8",
            () -> MAPPING.values(DST)),
        refused("values into null", npe, "dst", () -> MAPPING.values(null)),
        refused("negative count", iae, "pointCount must be at least 0, got -1",
            () -> MAPPING.mapPoints(src, 0, DST, 0, -1)),
        refused("negative source offset", iae, "srcOffset must be at least 0, got -2",
            () -> MAPPING.mapPoints(src, -2, DST, 0, 1)),
        refused("negative destination offset", iae, "dstOffset must be at least 0, got -1",
            () -> MAPPING.unmapPoints(src, 0, DST, -1, 1)),
        refused("source too short", iae,
            "src must hold srcOffset + 2 * pointCount = 3 + 2 * 3 = 9 values, got 8",
            () -> MAPPING.mapPoints(src, 3, new float[9], 0, 3)),
        refused("destination too short", iae,
            "dst must hold dstOffset + 2 * pointCount = 1 + 2 * 4 = 9 values, got 8",
            () -> MAPPING.unmapPoints(new float[9], 0, DST, 1, 4)),
        refused("a range past the largest int", iae,
            "src must hold srcOffset + 2 * pointCount = 2147483647 + 2 * 1 = 2147483649 values, "
                + "got 8",
            () -> MAPPING.mapPoints(src, Integer.MAX_VALUE, DST, 0, 1)),
        refused("a count whose values overflow an int", iae,
            "src must hold srcOffset + 2 * pointCount = 0 + 2 * 1073741824 = 2147483648 values, "
                + "got 8",
            () -> MAPPING.mapPoints(src, 0, DST, 0, 1 << 30)),
        refused("no source", npe, "src", () -> MAPPING.mapPoints(null, 0, DST, 0, 0)),
        refused("no destination", npe, "dst", () -> MAPPING.unmapPoints(src, 0, null, 0, 0)),
        refused("an odd array in place", iae, "points must hold x, y pairs, got an odd length 7",
            () -> MAPPING.mapPoints(new float[7])),
        refused("no array in place", npe, "points", () -> MAPPING.mapPoints(null)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("refusals")
  void badArgumentsAreRefusedByNameAndNothingIsWritten(
      String name, Class<? extends RuntimeException> type, String message, Executable call) {
    Arrays.fill(DST, UNTOUCHED);
    RuntimeException e = assertThrows(type, call);
    assertEquals(message, e.getMessage());
    float[] untouched = new float[DST.length];
    Arrays.fill(untouched, UNTOUCHED);
    assertArrayEquals(untouched, DST);
  }
}
