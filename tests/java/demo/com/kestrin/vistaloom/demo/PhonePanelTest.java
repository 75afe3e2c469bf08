package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The phone panel against the test's own geometry of a phone's screen: where each bar and the disc
 * of a drawn scene must appear, and that every mark the demo draws from findLines' and
 * findCircles' numbers lies on one of their outlines.
 */
class PhonePanelTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  /** The bars as left, top, right, bottom, in the picture's continuous coordinates. */
  private static final double[][] BARS = {{270, 40, 286, 440}, {120, 100, 520, 116}};
  /** The disc: centre x, centre y, radius. */
  private static final double[] DISC = {380, 300, 60};
  /** The longer side of the panel as written, unless the command line says otherwise. */
  private static final int DEFAULT_PANEL_SIZE = 640;
  /**
   * How far the detectors may place a mark from the edge it marks, in pixels of the picture: a
   * segment's, and a circle's, whose centre and radius the search quantises more coarsely (an
   * accumulator of half the resolution of a half-size copy).
   */
  private static final double SEGMENT_SLACK = 2;

  private static final double CIRCLE_SLACK = 4;
  /** In pixels of the panel: half a mark's stroke, the centre dot's radius, half an outline's. */
  private static final double HALF_STROKE = 1.5;

  private static final double DOT_RADIUS = 3;
  private static final double HALF_OUTLINE = 2.5;

  @TempDir Path dir;

  /**
   * A phone, and the shown picture the app's framing makes of the scene: the crop is passed as a
   * rectangle, or with {@code cropToView} as "--crop view" for the test to expect that rectangle.
   */
  record Phone(int rotate, boolean mirror, int[] crop, boolean cropToView, int viewWidth,
      int viewHeight, String scaleType, boolean front, int panelSize) {
    List<String> args() {
      List<String> args = new ArrayList<>(List.of("--rotate", Integer.toString(rotate), "--view",
          viewWidth + "x" + viewHeight, "--scale-type", scaleType));
      if (panelSize != DEFAULT_PANEL_SIZE) {
        args.addAll(List.of("--phone-size", Integer.toString(panelSize)));
      }
      if (mirror) {
        args.add("--mirror");
      }
      if (front) {
        args.add("--front");
      }
      if (cropToView) {
        args.addAll(List.of("--crop", "view"));
      } else if (crop != null) {
        args.addAll(List.of("--crop", crop[0] + "," + crop[1] + "," + crop[2] + "," + crop[3]));
      }
      return args;
    }

    @Override
    public String toString() {
      return String.join(" ", args());
    }
  }

  static Stream<Phone> phones() {
    int[] crop = {16, 8, 600, 440};
    // The centred 640x295 of the frame, which turned by 90 has the shape of a 1080x2340 view.
    int[] viewCrop = {0, 92, 640, 295};
    return Stream.of(new Phone(0, false, null, false, 1080, 2340, "FILL_CENTER", false, 640),
        new Phone(90, false, null, false, 1080, 2340, "FILL_CENTER", false, 320),
        new Phone(0, false, null, false, 1080, 2340, "FILL_CENTER", true, 640),
        new Phone(90, false, null, false, 1080, 2340, "FILL_CENTER", true, 640),
        new Phone(90, true, null, false, 1080, 2340, "FILL_CENTER", true, 640),
        new Phone(90, false, viewCrop, true, 1080, 2340, "FILL_CENTER", true, 640),
        new Phone(270, false, crop, false, 1080, 1920, "FIT_CENTER", false, 640),
        new Phone(0, true, null, false, 1200, 1200, "FILL_START", false, 640),
        new Phone(180, false, crop, false, 2340, 1080, "FIT_END", true, 640));
  }

  @ParameterizedTest
  @MethodSource("phones")
  void theScreenShowsThePictureWhereThePhoneDoesAndTheMarksOnItsEdges(Phone phone)
      throws IOException {
    Path picture = dir.resolve("target.png");
    ImageIO.write(scene(), "png", picture.toFile());
    List<String> args = new ArrayList<>(List.of(
        "--out", dir.toString(), "--repeat", "1", "--modes", "lines,circles", picture.toString()));
    args.addAll(phone.args());
    ByteArrayOutputStream err = new ByteArrayOutputStream();
    int status = Demo.run(args.toArray(new String[0]),
        new PrintStream(new ByteArrayOutputStream(), true, StandardCharsets.UTF_8),
        new PrintStream(err, true, StandardCharsets.UTF_8));
    assertEquals(0, status, err.toString(StandardCharsets.UTF_8));
    BufferedImage panel = ImageIO.read(dir.resolve("target-phone.png").toFile());

    double k = Math.min(1, (double) phone.panelSize / Math.max(phone.viewWidth, phone.viewHeight));
    assertEquals(Math.round(phone.viewWidth * k), panel.getWidth());
    assertEquals(Math.round(phone.viewHeight * k), panel.getHeight());

    Geometry geometry = new Geometry(phone, k);
    checkPicture(panel, geometry);
    checkMarks(panel, geometry);
  }

  /** Every sampled point of the scene well inside a shape is bright there, the ground dark. */
  private static void checkPicture(BufferedImage panel, Geometry geometry) {
    int checked = 0;
    for (int y = 4; y < HEIGHT; y += 8) {
      for (int x = 4; x < WIDTH; x += 8) {
        // Away from every mark, with room for the detectors' slack: a segment along a bar's edge
        // runs on across the other bar where they cross.
        if (nearAMark(x + 0.5, y + 0.5, geometry.panelPerPicturePixel)) {
          continue;
        }
        boolean inside = inside(x + 0.5, y + 0.5);
        if (!geometry.inCrop(x + 0.5, y + 0.5)) {
          continue;
        }
        double[] at = geometry.onPanel(x + 0.5, y + 0.5);
        int px = (int) Math.floor(at[0]);
        int py = (int) Math.floor(at[1]);
        if (px < 1 || py < 1 || px >= panel.getWidth() - 1 || py >= panel.getHeight() - 1) {
          continue;
        }
        int rgb = panel.getRGB(px, py);
        int level = ((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) / 3;
        assertTrue(inside ? level > 150 : level < 90,
            "scene point " + x + "," + y + (inside ? " (in a shape)" : " (ground)")
                + " shows level " + level + " at " + px + "," + py);
        checked++;
      }
    }
    assertTrue(checked > 200, "too few points in view: " + checked);
  }

  /**
   * Every pixel in the marks' colour lies on a bar's outline, on the disc's ring or at its centre
   * (the dot); and each of the three has marks on it.
   */
  private static void checkMarks(BufferedImage panel, Geometry geometry) {
    double scale = geometry.panelPerPicturePixel;
    double segmentReach = HALF_STROKE + SEGMENT_SLACK * scale;
    double circleReach = HALF_STROKE + CIRCLE_SLACK * scale;
    double[] centre = geometry.onPanel(DISC[0], DISC[1]);
    int[] hits = new int[BARS.length + 1];
    for (int y = 0; y < panel.getHeight(); y++) {
      for (int x = 0; x < panel.getWidth(); x++) {
        int rgb = panel.getRGB(x, y);
        if ((rgb >> 16 & 0xff) > 60 || (rgb >> 8 & 0xff) < 200 || (rgb & 0xff) < 200) {
          continue;
        }
        double px = x + 0.5;
        double py = y + 0.5;
        double toBar = Double.MAX_VALUE;
        int bar = -1;
        for (int i = 0; i < BARS.length; i++) {
          double d = geometry.toBarOutline(i, px, py);
          if (d < toBar) {
            toBar = d;
            bar = i;
          }
        }
        double fromCentre = Math.hypot(px - centre[0], py - centre[1]);
        double toDisc = Math.min(Math.abs(fromCentre - DISC[2] * scale),
            Math.max(0, fromCentre - (DOT_RADIUS - HALF_STROKE)));
        String where = "mark at " + x + "," + y + ": " + toBar + " panel pixels from a bar's"
            + " outline, " + toDisc + " from the disc's ring or centre";
        assertTrue(toBar <= segmentReach || toDisc <= circleReach, where);
        hits[toBar / segmentReach <= toDisc / circleReach ? bar : BARS.length]++;
      }
    }
    for (int i = 0; i < hits.length; i++) {
      assertTrue(hits[i] >= 20,
          (i < BARS.length ? "bar " + i : "the disc") + " has " + hits[i] + " mark pixels");
    }
  }

  /**
   * Whether a point of the picture may lie under a mark or its outline on the panel: near a bar's
   * outline, the disc's ring or its centre, by the detectors' slack and the marks' widths.
   */
  private static boolean nearAMark(double x, double y, double scale) {
    double clear = HALF_OUTLINE + 1;
    for (double[] bar : BARS) {
      double dx = Math.max(Math.max(bar[0] - x, x - bar[2]), 0);
      double dy = Math.max(Math.max(bar[1] - y, y - bar[3]), 0);
      double outside = Math.hypot(dx, dy);
      double in = Math.min(Math.min(x - bar[0], bar[2] - x), Math.min(y - bar[1], bar[3] - y));
      if (((outside > 0 ? outside : in) - SEGMENT_SLACK) * scale < clear) {
        return true;
      }
    }
    double fromCentre = Math.hypot(x - DISC[0], y - DISC[1]);
    return (Math.abs(DISC[2] - fromCentre) - CIRCLE_SLACK) * scale < clear
        || (fromCentre - CIRCLE_SLACK) * scale < DOT_RADIUS + clear;
  }

  private static boolean inside(double x, double y) {
    for (double[] bar : BARS) {
      if (x > bar[0] && x < bar[2] && y > bar[1] && y < bar[3]) {
        return true;
      }
    }
    return Math.hypot(x - DISC[0], y - DISC[1]) < DISC[2];
  }

  /**
   * A phone's screen worked out from the geometry alone: the crop of the frame, turned clockwise,
   * mirrored if the framing says so, scaled and placed in the view as the scale type's name says,
   * mirrored by the view for a front camera whose framing is not mirrored (the screen then shows
   * it mirrored once either way), then reduced to the panel.
   */
  private static final class Geometry {
    final Phone phone;
    final double k;
    final double left;
    final double top;
    final double cropWidth;
    final double cropHeight;
    final double shownWidth;
    final double shownHeight;
    final double scale;
    final double panelPerPicturePixel;

    Geometry(Phone phone, double k) {
      this.phone = phone;
      this.k = k;
      left = phone.crop == null ? 0 : phone.crop[0];
      top = phone.crop == null ? 0 : phone.crop[1];
      cropWidth = phone.crop == null ? WIDTH : phone.crop[2];
      cropHeight = phone.crop == null ? HEIGHT : phone.crop[3];
      boolean sideways = phone.rotate % 180 != 0;
      shownWidth = sideways ? cropHeight : cropWidth;
      shownHeight = sideways ? cropWidth : cropHeight;
      double across = phone.viewWidth / shownWidth;
      double down = phone.viewHeight / shownHeight;
      scale = phone.scaleType.startsWith("FILL") ? Math.max(across, down) : Math.min(across, down);
      panelPerPicturePixel = scale * k;
    }

    boolean inCrop(double x, double y) {
      return x >= left && y >= top && x <= left + cropWidth && y <= top + cropHeight;
    }

    double[] onPanel(double x, double y) {
      double u = x - left;
      double v = y - top;
      double sx;
      double sy;
      // Clockwise: the crop's left column becomes the top row, read bottom to top.
      switch (phone.rotate) {
        case 90:
          sx = cropHeight - v;
          sy = u;
          break;
        case 180:
          sx = cropWidth - u;
          sy = cropHeight - v;
          break;
        case 270:
          sx = v;
          sy = cropWidth - u;
          break;
        default:
          sx = u;
          sy = v;
      }
      if (phone.mirror) {
        sx = shownWidth - sx;
      }
      String type = phone.scaleType;
      double before = type.endsWith("START") ? 0 : type.endsWith("END") ? 1 : 0.5;
      double vx = before * (phone.viewWidth - scale * shownWidth) + scale * sx;
      double vy = before * (phone.viewHeight - scale * shownHeight) + scale * sy;
      if (phone.front && !phone.mirror) {
        vx = phone.viewWidth - vx;
      } else if (!phone.front && phone.mirror) {
        // A back camera's screen is never mirrored: the view undoes the framing's mirror.
        vx = phone.viewWidth - vx;
      }
      return new double[] {vx * k, vy * k};
    }

    /** Distance on the panel from a point to bar i's outline, which stays a rectangle there. */
    double toBarOutline(int i, double x, double y) {
      double[] bar = BARS[i];
      double[] a = onPanel(bar[0], bar[1]);
      double[] b = onPanel(bar[2], bar[3]);
      double x0 = Math.min(a[0], b[0]);
      double x1 = Math.max(a[0], b[0]);
      double y0 = Math.min(a[1], b[1]);
      double y1 = Math.max(a[1], b[1]);
      double dx = Math.max(Math.max(x0 - x, x - x1), 0);
      double dy = Math.max(Math.max(y0 - y, y - y1), 0);
      if (dx > 0 || dy > 0) {
        return Math.hypot(dx, dy);
      }
      return Math.min(Math.min(x - x0, x1 - x), Math.min(y - y0, y1 - y));
    }
  }

  /** A dark picture with two bright bars in an L and a disc, nothing symmetric about it. */
  private static BufferedImage scene() {
    BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setColor(new Color(30, 30, 50));
      g.fillRect(0, 0, WIDTH, HEIGHT);
      g.setColor(new Color(250, 240, 200));
      for (double[] bar : BARS) {
        g.fillRect((int) bar[0], (int) bar[1], (int) (bar[2] - bar[0]), (int) (bar[3] - bar[1]));
      }
      g.setColor(new Color(255, 220, 80));
      int r = (int) DISC[2];
      g.fillOval((int) DISC[0] - r, (int) DISC[1] - r, 2 * r, 2 * r);
    } finally {
      g.dispose();
    }
    return image;
  }
}
