package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.ViewMapping.ScaleType;
import java.nio.ByteBuffer;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * What an app without CameraX's transforms draws: findLines' segments of a cropped, turned frame,
 * each end moved to its pixel's centre and mapped by ViewMapping onto a phone's view, lie on the
 * outline of the bright rectangle in the frame, moved onto the view by the test's own geometry;
 * and mirroring the framing or the mapping gives the same points.
 */
class SegmentsOnViewTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  // A bright rectangle, in the frame's continuous coordinates: x from 180 to 440, y from 160 to
  // 270; and the crop that holds it, with margins that differ on every side.
  private static final int[] RECTANGLE = {180, 160, 440, 270};
  private static final int[] CROP = {120, 80, 400, 300};
  private static final int VIEW_WIDTH = 1080;
  private static final int VIEW_HEIGHT = 2340;
  // The crop turned is 300x400, relatively wider than the view, so FILL_CENTER lays its height
  // along the view's: 2340 / 400 = 5.85 view px per picture px, 1755 px wide, centred by
  // (1080 - 1755) / 2 px.
  private static final double VIEW_SCALE = 5.85;
  private static final double VIEW_LEFT = -337.5;

  private Processor processor;

  @BeforeEach
  void open() {
    processor = new Processor();
  }

  @AfterEach
  void close() {
    processor.close();
  }

  /**
   * A point of the frame on the view: into the crop; a quarter turn clockwise, after which (x, y)
   * of the crop w x h is (h - y, x); mirrored, x of the turned picture, h wide, is h - x; then
   * scaled and moved as FILL_CENTER shows it.
   */
  private static double[] onView(double x, double y, boolean mirrored) {
    double inCropX = x - CROP[0];
    double inCropY = y - CROP[1];
    double turnedX = CROP[3] - inCropY;
    double turnedY = inCropX;
    double shownX = mirrored ? CROP[3] - turnedX : turnedX;
    return new double[] {VIEW_LEFT + VIEW_SCALE * shownX, VIEW_SCALE * turnedY};
  }

  private static byte[] plane() {
    byte[] y = new byte[WIDTH * HEIGHT];
    Arrays.fill(y, (byte) 30);
    for (int row = RECTANGLE[1]; row < RECTANGLE[3]; row++) {
      Arrays.fill(y, row * WIDTH + RECTANGLE[0], row * WIDTH + RECTANGLE[2], (byte) 220);
    }
    return y;
  }

  /** Segments found with the framing, each end at its pixel's centre, mapped onto the view. */
  private float[] segmentsOnView(Framing framing, LineOptions options, boolean mirrorOnView) {
    int[] found = new int[4 * 64];
    int count = processor.findLines(
        WIDTH, HEIGHT, ByteBuffer.wrap(plane()), WIDTH, framing, options, found, 0);
    assertTrue(count > 0 && count <= 64, "found " + count);
    float[] points = new float[4 * count];
    for (int i = 0; i < points.length; i++) {
      points[i] = found[i] + 0.5f;
    }
    int shownWidth = framing.shownWidth(WIDTH, HEIGHT);
    int shownHeight = framing.shownHeight(WIDTH, HEIGHT);
    ViewMapping
        .of(shownWidth, shownHeight, VIEW_WIDTH, VIEW_HEIGHT, ScaleType.FILL_CENTER, mirrorOnView)
        .mapPoints(points);
    return points;
  }

  // An edge's pixels lie on either side of the step; at half scale the ends are doubled pixels of
  // a half-size copy, up to one and a half of the crop's pixels off. The rectangle's short sides
  // are 55 pixels of the half-size copy, too few for the default 80 votes.
  static Stream<Arguments> cases() {
    LineOptions full = LineOptions.builder().scale(WorkingScale.FULL).build();
    LineOptions half = LineOptions.builder().votes(40).build();
    return Stream.of(Arguments.of("full scale", full, 0.5, false),
        Arguments.of("full scale", full, 0.5, true), Arguments.of("half scale", half, 1.5, false),
        Arguments.of("half scale", half, 1.5, true));
  }

  @ParameterizedTest(name = "{0}, mirrored={3}")
  @MethodSource("cases")
  void segmentsLieOnTheRectanglesOutlineOnTheView(
      String name, LineOptions options, double pictureTolerance, boolean mirrored) {
    Framing framing = Framing.of(CROP[0], CROP[1], CROP[2], CROP[3], 90, false);
    float[] framingMirrors = segmentsOnView(framing.withMirror(mirrored), options, false);
    float[] viewMirrors = segmentsOnView(framing, options, mirrored);

    // The framing's mirror is the view's, pixel for pixel, once ends are at pixels' centres.
    assertEquals(viewMirrors.length, framingMirrors.length);
    for (int i = 0; i < viewMirrors.length; i++) {
      assertEquals(viewMirrors[i], framingMirrors[i], 1e-3, "coordinate " + i);
    }

    // The outline's corners on the view: left, top, right, bottom there.
    double[] a = onView(RECTANGLE[0], RECTANGLE[1], mirrored);
    double[] b = onView(RECTANGLE[2], RECTANGLE[3], mirrored);
    double left = Math.min(a[0], b[0]);
    double right = Math.max(a[0], b[0]);
    double top = Math.min(a[1], b[1]);
    double bottom = Math.max(a[1], b[1]);
    // Each side: which coordinate is constant (0 for x, 1 for y), its value, and where the side
    // runs from and to along the other axis. A segment's ends may stop or run a few pixels past a
    // corner.
    double[][] sides = {{0, left, top, bottom}, {0, right, top, bottom}, {1, top, left, right},
        {1, bottom, left, right}};
    double across = pictureTolerance * VIEW_SCALE + 1e-3;
    double along = 3 * VIEW_SCALE;
    double[] longest = new double[sides.length];
    for (int s = 0; s < viewMirrors.length; s += 4) {
      float[] segment = Arrays.copyOfRange(viewMirrors, s, s + 4);
      int side = sideOf(segment, sides, across, along);
      assertTrue(side >= 0,
          "segment " + Arrays.toString(segment) + " lies on no side of " + left + ", " + top
              + " to " + right + ", " + bottom);
      longest[side] =
          Math.max(longest[side], Math.hypot(segment[2] - segment[0], segment[3] - segment[1]));
    }
    for (int side = 0; side < sides.length; side++) {
      double length = sides[side][3] - sides[side][2];
      assertTrue(longest[side] > 0.8 * length,
          "side " + side + " is " + length + " long, its longest segment " + longest[side]);
    }
  }

  /** The side both ends of the segment lie on, within the tolerances, or -1. */
  private static int sideOf(float[] segment, double[][] sides, double across, double along) {
    for (int s = 0; s < sides.length; s++) {
      double[] side = sides[s];
      boolean both = true;
      for (int end = 0; end < 4; end += 2) {
        double at = side[0] == 0 ? segment[end] : segment[end + 1];
        double on = side[0] == 0 ? segment[end + 1] : segment[end];
        both &= Math.abs(at - side[1]) <= across && on >= side[2] - along && on <= side[3] + along;
      }
      if (both) {
        return s;
      }
    }
    return -1;
  }
}
