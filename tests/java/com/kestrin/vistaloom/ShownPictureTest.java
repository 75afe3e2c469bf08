package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The results of a framed search mark what the framed RGBA read shows: a drawn segment's and a
 * drawn ring's results land on their pixels in that picture, for every rotation, mirror and
 * region; the picture itself is the region turned then mirrored; and a portrait buffer shown
 * upright finds what its landscape twin finds once the circle search's limits are given.
 */
class ShownPictureTest extends PoolAndProcessor {
  private static final int FRAME = 1;
  private static final int OTHER = 2;
  private static final int WIDTH = 321;
  private static final int HEIGHT = 241;
  private static final int DARK = 40;
  private static final int BRIGHT = 230;
  // How far a result may lie from the drawn shape's pixels, in shown pixels: an edge lies between
  // a bright pixel and a dark one. A circle found on the half-size copy is placed to a pixel of
  // it, two shown pixels, and its radius measured there, so it may lie one further.
  private static final int NEAR = 2;
  private static final int NEAR_HALF_SCALE_CIRCLE = 3;

  /** Which pixels of a region w x h are drawn bright, by their place in the region. */
  private interface Shape {
    boolean bright(double x, double y, int w, int h);
  }

  // A shallow segment in the region's upper half, 5 pixels wide: no turn or mirror maps it onto
  // itself.
  private static final Shape SEGMENT =
      (x, y, w, h) -> distanceToSegment(x, y, 0.12 * w, 0.2 * h, 0.8 * w, 0.42 * h) <= 2.5;

  private static double ringRadius(int w, int h) {
    return 0.2 * Math.min(w, h);
  }

  // A ring 5 pixels wide left of the region's centre and below it.
  private static final Shape RING =
      (x, y, w, h) -> Math.abs(Math.hypot(x - 0.3 * w, y - 0.6 * h) - ringRadius(w, h)) <= 2.5;

  private static double distanceToSegment(
      double x, double y, double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    double dy = y2 - y1;
    double t = Math.max(0, Math.min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)));
    return Math.hypot(x - (x1 + t * dx), y - (y1 + t * dy));
  }

  /**
   * A BGR frame with the shape drawn bright on dark inside the region and, outside it, bright
   * diagonal stripes up to its edges, which a search that read past the region would find.
   */
  private static byte[] frame(int[] region, Shape shape) {
    byte[] bgr = new byte[WIDTH * HEIGHT * 3];
    for (int y = 0; y < HEIGHT; y++) {
      for (int x = 0; x < WIDTH; x++) {
        int rx = x - region[0];
        int ry = y - region[1];
        boolean inside = rx >= 0 && ry >= 0 && rx < region[2] && ry < region[3];
        boolean bright = inside ? shape.bright(rx, ry, region[2], region[3]) : (x + y) / 6 % 2 == 0;
        Arrays.fill(
            bgr, 3 * (y * WIDTH + x), 3 * (y * WIDTH + x) + 3, (byte) (bright ? BRIGHT : DARK));
      }
    }
    return bgr;
  }

  /** The shown picture as readRgba writes it: whether each pixel is bright. */
  private static final class Picture {
    final int width;
    final int height;
    final boolean[] bright;

    Picture(ImagePool pool, int index, Framing framing) {
      width = framing.shownWidth(pool.width(index), pool.height(index));
      height = framing.shownHeight(pool.width(index), pool.height(index));
      ByteBuffer rgba = ByteBuffer.allocate(4 * width * height);
      assertTrue(pool.readRgba(index, rgba, 4 * width, framing));
      bright = new boolean[width * height];
      for (int p = 0; p < bright.length; p++) {
        bright[p] = (rgba.get(4 * p) & 0xFF) > 128;
      }
    }

    /** Whether a bright pixel lies within `near` pixels of (x, y), in both directions. */
    boolean nearBright(double x, double y, int near) {
      int cx = (int) Math.round(x);
      int cy = (int) Math.round(y);
      for (int py = Math.max(0, cy - near); py <= Math.min(height - 1, cy + near); py++) {
        for (int px = Math.max(0, cx - near); px <= Math.min(width - 1, cx + near); px++) {
          if (bright[py * width + px]) {
            return true;
          }
        }
      }
      return false;
    }

    boolean brightAt(double x, double y) {
      return bright[(int) Math.round(y) * width + (int) Math.round(x)];
    }
  }

  // Whole, centred, at the top left, at odd places with odd sizes, against the right and bottom
  // edges.
  private static final int[][] REGIONS = {{0, 0, WIDTH, HEIGHT}, {80, 60, 161, 121},
      {0, 0, 161, 121}, {37, 23, 151, 113}, {WIDTH - 161, HEIGHT - 121, 161, 121}};

  static Stream<Arguments> framings() {
    List<Arguments> cases = new ArrayList<>();
    for (int[] region : REGIONS) {
      for (int degrees : FramingFixtures.ROTATIONS) {
        for (boolean mirrored : new boolean[] {false, true}) {
          Framing framing = region[2] == WIDTH
              ? Framing.rotated(degrees).withMirror(mirrored)
              : Framing.of(region[0], region[1], region[2], region[3], degrees, mirrored);
          for (WorkingScale scale : WorkingScale.values()) {
            cases.add(Arguments.of(framing, scale, region));
          }
        }
      }
    }
    return cases.stream();
  }

  @ParameterizedTest(name = "{0} {1}")
  @MethodSource("framings")
  void segmentsLandOnTheDrawnSegmentInTheFramedPicture(
      Framing framing, WorkingScale scale, int[] region) {
    pool.addBgrFrame(FRAME, frame(region, SEGMENT), WIDTH, HEIGHT);
    Picture picture = new Picture(pool, FRAME, framing);
    LineOptions options =
        LineOptions.builder().scale(scale).votes(25).minLength(40).maxGap(6).build();
    int[] found = new int[4 * 64];
    int count = processor.findLines(FRAME, pool, framing, options, found, 0);

    assertTrue(count > 0 && count <= 64, "count " + count);
    for (int s = 0; s < count; s++) {
      int[] l = Arrays.copyOfRange(found, 4 * s, 4 * s + 4);
      String at = "segment " + Arrays.toString(l);
      assertTrue(picture.nearBright(l[0], l[1], NEAR), at + ": first end off the drawn segment");
      assertTrue(picture.nearBright(l[2], l[3], NEAR), at + ": second end off the drawn segment");
      assertTrue(picture.nearBright((l[0] + l[2]) / 2.0, (l[1] + l[3]) / 2.0, NEAR),
          at + ": middle off the drawn segment");
    }
  }

  @ParameterizedTest(name = "{0} {1}")
  @MethodSource("framings")
  void circlesLandOnTheDrawnRingInTheFramedPicture(
      Framing framing, WorkingScale scale, int[] region) {
    pool.addBgrFrame(FRAME, frame(region, RING), WIDTH, HEIGHT);
    Picture picture = new Picture(pool, FRAME, framing);
    double radius = ringRadius(region[2], region[3]);
    CircleOptions options = CircleOptions.builder()
                                .scale(scale)
                                .blur(3, 1)
                                .dp(1)
                                .votes(15)
                                .cannyUpper(100)
                                .radii(0.7 * radius, 1.3 * radius)
                                .minDistance(4 * radius)
                                .build();
    float[] found = new float[3 * 16];
    int count = processor.findCircles(FRAME, pool, framing, options, found, 0);
    int near = scale == WorkingScale.HALF ? NEAR_HALF_SCALE_CIRCLE : NEAR;

    assertTrue(count > 0 && count <= 16, "count " + count);
    for (int c = 0; c < count; c++) {
      float x = found[3 * c];
      float y = found[3 * c + 1];
      float r = found[3 * c + 2];
      String at = "circle " + x + ", " + y + " radius " + r;
      assertFalse(picture.brightAt(x, y), at + ": a ring's centre is dark");
      for (int a = 0; a < 24; a++) {
        double angle = a * Math.PI / 12;
        assertTrue(picture.nearBright(x + r * Math.cos(angle), y + r * Math.sin(angle), near),
            at + ": off the ring at " + a * 15 + "°");
      }
    }
  }

  // Each pixel of a 9x7 frame carries its own place (B = x, G = y): every pixel of the framed
  // read says where it came from, and each must be where the region, turned clockwise and then
  // mirrored, puts it.
  static Stream<Arguments> smallFramings() {
    int[][] crops = {{0, 0, 9, 7}, {2, 1, 5, 4}, {8, 6, 1, 1}, {0, 3, 9, 1}, {3, 2, 6, 5}};
    List<Arguments> cases = new ArrayList<>();
    for (int[] c : crops) {
      for (int degrees : FramingFixtures.ROTATIONS) {
        for (boolean mirrored : new boolean[] {false, true}) {
          cases.add(Arguments.of(Framing.of(c[0], c[1], c[2], c[3], degrees, mirrored)));
        }
      }
    }
    return cases.stream();
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("smallFramings")
  void eachPixelLandsWhereTheRegionTurnedThenMirroredPutsIt(Framing framing) {
    byte[] bgr = new byte[9 * 7 * 3];
    for (int y = 0; y < 7; y++) {
      for (int x = 0; x < 9; x++) {
        bgr[3 * (y * 9 + x)] = (byte) x;
        bgr[3 * (y * 9 + x) + 1] = (byte) y;
        bgr[3 * (y * 9 + x) + 2] = (byte) 200;
      }
    }
    pool.addBgrFrame(OTHER, bgr, 9, 7);
    int w = framing.shownWidth(9, 7);
    int h = framing.shownHeight(9, 7);
    ByteBuffer rgba = ByteBuffer.allocate(4 * w * h);
    assertTrue(pool.readRgba(OTHER, rgba, 4 * w, framing));

    int[][] expected = new int[w * h][];
    for (int y = 0; y < framing.cropHeight(); y++) {
      for (int x = 0; x < framing.cropWidth(); x++) {
        int[] p = FramingFixtures.shownPixel(x, y, framing.cropWidth(), framing.cropHeight(),
            framing.rotationDegrees(), framing.isMirrored());
        expected[p[1] * w + p[0]] = new int[] {200, framing.cropY() + y, framing.cropX() + x, 255};
      }
    }
    for (int p = 0; p < w * h; p++) {
      int[] got = {rgba.get(4 * p) & 0xFF, rgba.get(4 * p + 1) & 0xFF, rgba.get(4 * p + 2) & 0xFF,
          rgba.get(4 * p + 3) & 0xFF};
      assertArrayEquals(expected[p], got, "shown pixel " + p % w + ", " + p / w);
    }
  }

  // --- A portrait buffer and its landscape twin --------------------------------------------------

  private static final int LONG = 480;
  private static final int SHORT = 320;
  // Discs (x, y, radius, value) of the landscape picture on mid-grey.
  private static final int[][] DISCS = {
      {120, 160, 60, 250}, {300, 100, 40, 5}, {390, 240, 30, 250}};

  private static byte[] landscapeGrey() {
    byte[] grey = new byte[LONG * SHORT];
    for (int y = 0; y < SHORT; y++) {
      for (int x = 0; x < LONG; x++) {
        int value = 128;
        for (int[] d : DISCS) {
          if (Math.hypot(x - d[0], y - d[1]) <= d[2]) {
            value = d[3];
          }
        }
        grey[y * LONG + x] = (byte) value;
      }
    }
    return grey;
  }

  /**
   * The landscape picture stored as a portrait buffer, as a sensor mounted sideways stores it:
   * turned a quarter counter-clockwise, so that a quarter turn clockwise shows it upright. Its
   * pixel (x, y) is the landscape picture's (LONG - 1 - y, x).
   */
  private static byte[] portraitOf(byte[] landscape) {
    byte[] portrait = new byte[landscape.length];
    for (int y = 0; y < LONG; y++) {
      for (int x = 0; x < SHORT; x++) {
        portrait[y * SHORT + x] = landscape[x * LONG + (LONG - 1 - y)];
      }
    }
    return portrait;
  }

  private float[] circles(int index, Framing framing, CircleOptions options) {
    float[] found = new float[3 * 64];
    int count = processor.findCircles(index, pool, framing, options, found, 0);
    assertTrue(count >= 0 && count <= 64, "count " + count);
    return Arrays.copyOf(found, 3 * count);
  }

  /** The index of a circle within `near` pixels of (x, y, r) in all three, or -1. */
  private static int match(float[] circles, double x, double y, double r, double near) {
    for (int i = 0; i < circles.length; i += 3) {
      if (Math.abs(circles[i] - x) <= near && Math.abs(circles[i + 1] - y) <= near
          && Math.abs(circles[i + 2] - r) <= near) {
        return i / 3;
      }
    }
    return -1;
  }

  @Test
  void aPortraitBufferShownUprightFindsTheLandscapeCirclesOnceTheLimitsAreGiven() {
    byte[] landscape = landscapeGrey();
    pool.addBgrFrame(FRAME, TestScenes.greyToBgr(landscape), LONG, SHORT);
    pool.addBgrFrame(OTHER, TestScenes.greyToBgr(portraitOf(landscape)), SHORT, LONG);
    Framing upright = Framing.rotated(90);
    ByteBuffer shownLandscape = ByteBuffer.allocate(4 * LONG * SHORT);
    ByteBuffer shownPortrait = ByteBuffer.allocate(4 * LONG * SHORT);
    assertTrue(pool.readRgba(FRAME, shownLandscape, 4 * LONG, Framing.WHOLE_FRAME));
    assertTrue(pool.readRgba(OTHER, shownPortrait, 4 * LONG, upright));
    assertEquals(shownLandscape, shownPortrait, "both must show the same picture");

    // dp 1: the accumulator's cells are pixels of the half-size copy, two shown pixels, so that the
    // centres of the two searches can lie within them.
    CircleOptions given =
        CircleOptions.builder().radii(25, 70).minDistance(50).dp(1).votes(50).build();
    float[] fromLandscape = circles(FRAME, Framing.WHOLE_FRAME, given);
    float[] fromPortrait = circles(OTHER, upright, given);

    assertEquals(DISCS.length, fromLandscape.length / 3, Arrays.toString(fromLandscape));
    assertEquals(DISCS.length, fromPortrait.length / 3, Arrays.toString(fromPortrait));
    for (int[] d : DISCS) {
      int l = match(fromLandscape, d[0], d[1], d[2], 3);
      assertTrue(l >= 0, "the disc at " + d[0] + ", " + d[1] + " from the landscape buffer");
      int p = match(fromPortrait, fromLandscape[3 * l], fromLandscape[3 * l + 1],
          fromLandscape[3 * l + 2], NEAR);
      assertTrue(p >= 0,
          "the disc at " + d[0] + ", " + d[1] + " from the portrait buffer: "
              + Arrays.toString(fromPortrait) + " against " + Arrays.toString(fromLandscape));
    }
  }

  // The rule follows the stored buffer's own size: radii up to a sixth of its half-size copy's
  // width, which is 480 / 2 / 6 = 40 pixels of the copy (80 shown) for the landscape buffer but
  // 320 / 2 / 6 = 26 (52 shown) for the portrait one. So with the defaults the landscape buffer
  // finds the disc of radius 60 and the portrait buffer, showing the same picture, does not.
  @Test
  void withTheDefaultsTheRuleOfTheStoredBufferDecides() {
    byte[] landscape = landscapeGrey();
    pool.addBgrFrame(FRAME, TestScenes.greyToBgr(landscape), LONG, SHORT);
    pool.addBgrFrame(OTHER, TestScenes.greyToBgr(portraitOf(landscape)), SHORT, LONG);
    int[] big = DISCS[0];

    float[] fromLandscape = circles(FRAME, Framing.WHOLE_FRAME, CircleOptions.DEFAULTS);
    float[] fromPortrait = circles(OTHER, Framing.rotated(90), CircleOptions.DEFAULTS);

    assertTrue(match(fromLandscape, big[0], big[1], big[2], 3) >= 0,
        "the landscape buffer finds the big disc: " + Arrays.toString(fromLandscape));
    for (int i = 0; i < fromPortrait.length; i += 3) {
      assertTrue(fromPortrait[i + 2] <= 52, "the portrait rule's largest radius is 52");
      assertFalse(Math.hypot(fromPortrait[i] - big[0], fromPortrait[i + 1] - big[1]) <= 3,
          "the portrait buffer finds no circle on the big disc: " + Arrays.toString(fromPortrait));
    }
  }
}
