package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.Framing;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;

/**
 * What findLines and findCircles hand out, drawn with Java's own 2-D graphics on the shown
 * picture, as an app draws them on a view over its camera preview: the same marks as the library's
 * overlays (a shadow up and to the left, then the mark, 3 pixels wide), from the numbers alone.
 */
final class DataPanel {
  /** The overlays' colour, (255, 255, 0) in the frame's BGR order. */
  static final Color MARK = new Color(0, 255, 255);
  private static final int SHADOW_OFFSET = -2;
  static final int DOT_RADIUS = 3;

  private DataPanel() {}

  /**
   * A copy of the shown picture with what was found on it drawn, the picture shown as {@code
   * framing} shows the frame that was searched with it.
   */
  static BufferedImage draw(BufferedImage shown, Framing framing, Detections found) {
    int[] segments = found.segments;
    float[] circles = found.circles;
    BufferedImage image =
        new BufferedImage(shown.getWidth(), shown.getHeight(), BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.drawImage(shown, 0, 0, null);
      g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_OFF);
      g.setStroke(new BasicStroke(3, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
      // The overlay's shadow is displaced in the frame's own coordinates, so it turns and mirrors
      // with the picture.
      int[] shadow = turned(SHADOW_OFFSET, SHADOW_OFFSET, framing.rotationDegrees());
      if (framing.isMirrored()) {
        shadow[0] = -shadow[0];
      }
      for (int i = 0; i < segments.length; i += 4) {
        int x1 = segments[i];
        int y1 = segments[i + 1];
        int x2 = segments[i + 2];
        int y2 = segments[i + 3];
        g.setColor(Color.BLACK);
        g.drawLine(x1 + shadow[0], y1 + shadow[1], x2 + shadow[0], y2 + shadow[1]);
        g.setColor(MARK);
        g.drawLine(x1, y1, x2, y2);
      }
      for (int i = 0; i < circles.length; i += 3) {
        int x = Math.round(circles[i]);
        int y = Math.round(circles[i + 1]);
        int r = Math.round(circles[i + 2]);
        for (int mark = 0; mark < 2; mark++) {
          int dx = mark == 0 ? shadow[0] : 0;
          int dy = mark == 0 ? shadow[1] : 0;
          g.setColor(mark == 0 ? Color.BLACK : MARK);
          g.fillOval(
              x + dx - DOT_RADIUS, y + dy - DOT_RADIUS, 2 * DOT_RADIUS + 1, 2 * DOT_RADIUS + 1);
        }
        for (int mark = 0; mark < 2; mark++) {
          int dx = mark == 0 ? shadow[0] : 0;
          int dy = mark == 0 ? shadow[1] : 0;
          g.setColor(mark == 0 ? Color.BLACK : MARK);
          g.drawOval(x + dx - r, y + dy - r, 2 * r, 2 * r);
        }
      }
    } finally {
      g.dispose();
    }
    return image;
  }

  /** A displacement in the frame turned clockwise by rotation degrees, as the picture is. */
  private static int[] turned(int dx, int dy, int rotation) {
    switch (rotation) {
      case 90:
        return new int[] {-dy, dx};
      case 180:
        return new int[] {-dx, -dy};
      case 270:
        return new int[] {dy, -dx};
      default:
        return new int[] {dx, dy};
    }
  }
}
