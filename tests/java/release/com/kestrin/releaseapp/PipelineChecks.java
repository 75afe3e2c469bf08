package com.kestrin.releaseapp;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.WorkingScale;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;

/**
 * Each pipeline on a picture with one shape: what it changes must lie where the shape's outline
 * is. The exact images are the main suite's concern; here a pipeline that did not run, or ran on
 * the wrong frame, shows.
 */
final class PipelineChecks {
  private static final int WIDTH = 320;
  private static final int HEIGHT = 240;

  /** The overlays' colour, B, G, R. */
  private static final int[] OVERLAY = {255, 255, 0};
  /**
   * How far an overlay's mark may lie from the outline: half the stroke, the shadow's offset, and
   * twice what detecting on the half-size copy may be off by.
   */
  private static final double MARK_REACH = 12;

  private static final int BAR_X1 = 40;
  private static final int BAR_X2 = 280;
  private static final int BAR_Y = 120;
  private static final int DISC_X = 160;
  private static final int DISC_Y = 120;
  private static final int DISC_R = 48;

  private PipelineChecks() {}

  /** A white rectangle on black: the edges are its outline, in both images. */
  static void edgeView() throws Exception {
    final int left = 100;
    final int top = 60;
    final int right = 220;
    final int bottom = 180;
    byte[] nv21 = Pictures.shapeNV21(
        WIDTH, HEIGHT, 0, 255, (x, y) -> x >= left && x < right && y >= top && y < bottom);
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      processor.processImage(0, pool, Processor.DETECT_CANNY);
      byte[] edges = pool.readGrey(0);
      int found = 0;
      for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
          int value = edges[y * WIDTH + x] & 0xff;
          Check.that(value == 0 || value == 255, "edge map value " + value);
          if (value != 0) {
            found++;
            // Within a pixel of the outline: inside the rectangle grown by one, not inside it
            // shrunk by two.
            boolean nearOutline = within(x, y, left - 1, top - 1, right + 1, bottom + 1)
                && !within(x, y, left + 2, top + 2, right - 2, bottom - 2);
            Check.that(nearOutline, "edge at " + x + "," + y + " away from the outline");
          }
        }
      }
      int outline = 2 * (right - left) + 2 * (bottom - top);
      Check.that(found >= outline * 3 / 4, found + " edge pixels for an outline of " + outline);
      Check.sameBytes(Pictures.greyAsBgr(edges), pool.readColour(0), "colour image = edges");
    }
  }

  /** A bright bar: the marks lie along it, and only the colour image changes. */
  static void lineOverlay() throws Exception {
    overlayMarksOnly(barNV21(), Processor.DETECT_HOUGH_LINES, PipelineChecks::nearBar);
  }

  /** A bright disc: the marks are its centre and its rim. */
  static void circleOverlay() throws Exception {
    overlayMarksOnly(discNV21(), Processor.DETECT_HOUGH_CIRCLES, (x, y) -> {
      double distance = Math.hypot(x - DISC_X, y - DISC_Y);
      return distance <= MARK_REACH || Math.abs(distance - DISC_R) <= MARK_REACH;
    });
  }

  /** The bar's segments as data, into a direct buffer and an array: they lie along the bar. */
  static void linesAsData() throws Exception {
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, barNV21(), WIDTH, HEIGHT);
      IntBuffer direct =
          ByteBuffer.allocateDirect(4 * 64).order(ByteOrder.nativeOrder()).asIntBuffer();
      int found = processor.findLines(0, pool, 0, direct);
      Check.that(found > 0 && found <= 16, found + " segments");
      int[] array = new int[4 * found];
      Check.equal(found, processor.findLines(0, pool, 0, array, 0), "segments into an array");
      for (int i = 0; i < 4 * found; i++) {
        Check.equal(direct.get(i), array[i], "segment value " + i);
      }
      for (int i = 0; i < found; i++) {
        for (int end = 0; end < 2; end++) {
          int x = array[4 * i + 2 * end];
          int y = array[4 * i + 2 * end + 1];
          Check.that(nearBar(x, y), "a segment end at " + x + "," + y + " away from the bar");
        }
      }
      Check.equal(-1, processor.findLines(1, pool, 0, array, 0), "missing frame");
    }
  }

  /** The disc as data: one circle, at its centre with its radius. */
  static void circlesAsData() throws Exception {
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, discNV21(), WIDTH, HEIGHT);
      FloatBuffer circles = FloatBuffer.allocate(3 * 8);
      int found = processor.findCircles(0, pool, 0, circles);
      Check.that(found >= 1, found + " circles");
      Check.that(Math.hypot(circles.get(0) - DISC_X, circles.get(1) - DISC_Y) <= MARK_REACH
              && Math.abs(circles.get(2) - DISC_R) <= MARK_REACH,
          "circle " + circles.get(0) + "," + circles.get(1) + " r " + circles.get(2));
      float[] array = new float[3];
      Check.equal(found, processor.findCircles(0, pool, 0, array, 0), "circles into an array");
      Check.that(array[0] == circles.get(0) && array[2] == circles.get(2), "same first circle");
    }
  }

  /**
   * The bar as data through a framing (a crop holding the bar, turned 90 degrees, mirrored) with
   * options of the app's own, from the pool's frame and from the Y plane where it lies: the
   * segments lie along the bar where the framing shows it, which readRgba with the same framing
   * shows bright. Turned 90 degrees and mirrored, a crop's (x, y) is shown at (y, x).
   */
  static void framedAsData() throws Exception {
    final int left = 20;
    final int top = 60;
    Framing framing = Framing.of(left, top, 280, 120, 90, true);
    LineOptions options = LineOptions.builder().scale(WorkingScale.FULL).minLength(100).build();
    byte[] nv21 = barNV21();
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      int[] fromPool = new int[4 * 16];
      int found = processor.findLines(0, pool, framing, options, fromPool, 0);
      Check.that(found > 0 && found <= 16, found + " framed segments");
      for (int i = 0; i < found; i++) {
        for (int end = 0; end < 2; end++) {
          int shownX = fromPool[4 * i + 2 * end];
          int shownY = fromPool[4 * i + 2 * end + 1];
          Check.that(nearBar(shownY + left, shownX + top),
              "a framed segment end at " + shownX + "," + shownY + " away from the bar");
        }
      }

      ByteBuffer y = ByteBuffer.allocateDirect(WIDTH * HEIGHT);
      y.put(nv21, 0, WIDTH * HEIGHT).flip();
      int[] fromPlane = new int[4 * 16];
      Check.equal(found,
          processor.findLines(WIDTH, HEIGHT, y, WIDTH, framing, options, fromPlane, 0),
          "segments from the plane");
      for (int i = 0; i < 4 * found; i++) {
        Check.equal(fromPool[i], fromPlane[i], "plane segment value " + i);
      }

      int shownWidth = framing.shownWidth(WIDTH, HEIGHT);
      ByteBuffer rgba =
          ByteBuffer.allocateDirect(4 * shownWidth * framing.shownHeight(WIDTH, HEIGHT));
      Check.that(pool.readRgba(0, rgba, 4 * shownWidth, framing), "framed read");
      int barShownX = BAR_Y - top;
      int barShownY = (BAR_X1 + BAR_X2) / 2 - left;
      int red = rgba.get(4 * (barShownY * shownWidth + barShownX)) & 0xff;
      Check.that(red > 200, "the bar shown at " + barShownX + "," + barShownY + ": red " + red);

      FloatBuffer circles = FloatBuffer.allocate(3 * 8);
      CircleOptions tuned = CircleOptions.builder().radii(30, 70).minDistance(40).build();
      Check.that(processor.findCircles(0, pool, framing, tuned, circles) >= 0, "framed circles");
      int threads = Processor.threads();
      Processor.setThreads(threads);
      Check.equal(threads, Processor.threads(), "OpenCV's thread count");
    }
  }

  /** A feature type beyond the three, and a missing frame, change nothing. */
  static void otherFeatureTypes() throws Exception {
    byte[] nv21 = Pictures.noiseNV21(WIDTH, HEIGHT, 4);
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      byte[] colour = pool.readColour(0);
      processor.processImage(0, pool, 7);
      processor.processImage(1, pool, Processor.DETECT_CANNY);
      Check.sameBytes(Pictures.yPlane(nv21, WIDTH, HEIGHT), pool.readGrey(0), "grey");
      Check.sameBytes(colour, pool.readColour(0), "colour");
      Check.that(!pool.contains(1), "no frame 1");
    }
  }

  /** A bright bar from BAR_X1 to BAR_X2 at BAR_Y on grey. */
  private static byte[] barNV21() {
    return Pictures.shapeNV21(
        WIDTH, HEIGHT, 128, 230, (x, y) -> x >= BAR_X1 && x <= BAR_X2 && Math.abs(y - BAR_Y) <= 2);
  }

  /** Whether a mark at x, y may belong to the bar. */
  private static boolean nearBar(int x, int y) {
    return x >= BAR_X1 - MARK_REACH && x <= BAR_X2 + MARK_REACH
        && Math.abs(y - BAR_Y) <= MARK_REACH;
  }

  /** A bright disc of radius DISC_R at DISC_X, DISC_Y on grey. */
  private static byte[] discNV21() {
    return Pictures.shapeNV21(WIDTH, HEIGHT, 128, 250,
        (x, y) -> (x - DISC_X) * (x - DISC_X) + (y - DISC_Y) * (y - DISC_Y) <= DISC_R * DISC_R);
  }

  /** Whether x, y lies in the rectangle from left, top up to (not including) right, bottom. */
  private static boolean within(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
  }

  private static void overlayMarksOnly(byte[] nv21, int featureType, Pictures.Region reach)
      throws Exception {
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(0, nv21, WIDTH, HEIGHT);
      byte[] before = pool.readColour(0);
      processor.processImage(0, pool, featureType);
      byte[] after = pool.readColour(0);
      int marked = 0;
      for (int i = 0; i < WIDTH * HEIGHT; i++) {
        boolean changed = after[3 * i] != before[3 * i] || after[3 * i + 1] != before[3 * i + 1]
            || after[3 * i + 2] != before[3 * i + 2];
        if (changed) {
          int x = i % WIDTH;
          int y = i / WIDTH;
          Check.that(reach.contains(x, y), "a mark at " + x + "," + y + " away from the shape");
          if ((after[3 * i] & 0xff) == OVERLAY[0] && (after[3 * i + 1] & 0xff) == OVERLAY[1]
              && (after[3 * i + 2] & 0xff) == OVERLAY[2]) {
            marked++;
          }
        }
      }
      Check.that(marked > 100, marked + " pixels in the overlay's colour");
      Check.sameBytes(Pictures.yPlane(nv21, WIDTH, HEIGHT), pool.readGrey(0), "grey untouched");
    }
  }
}
