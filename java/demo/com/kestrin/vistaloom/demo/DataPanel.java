package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.Processor;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;

/**
 * What findLines and findCircles hand out, drawn with Java's own 2-D graphics on the shown
 * picture, as an app draws them on a view over its camera preview: the same marks as the library's
 * overlays (a shadow up and to the left, then the mark, 3 pixels wide), from the numbers alone.
 */
final class DataPanel {
  /** The overlays' colour, (255, 255, 0) in the frame's BGR order. */
  static final Color MARK = new Color(0, 255, 255);
  private static final int SHADOW_OFFSET = -2;
  private static final int DOT_RADIUS = 3;
  private static final int ROOM = 1024;

  private final IntBuffer segments =
      ByteBuffer.allocateDirect(16 * ROOM).order(ByteOrder.nativeOrder()).asIntBuffer();
  private final FloatBuffer circles = FloatBuffer.allocate(3 * ROOM);
  int segmentCount;
  int circleCount;

  /**
   * A copy of the shown picture with the segments and circles found on frame {@code index} drawn
   * on it, searched as {@code framing} shows the frame, with the given options.
   */
  BufferedImage draw(Processor processor, ImagePool pool, int index, BufferedImage shown,
      Framing framing, LineOptions lineOptions, CircleOptions circleOptions) {
    segmentCount = Math.max(0, processor.findLines(index, pool, framing, lineOptions, segments));
    circleCount = Math.max(0, processor.findCircles(index, pool, framing, circleOptions, circles));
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
      for (int i = 0; i < Math.min(segmentCount, ROOM); i++) {
        int x1 = segments.get(4 * i);
        int y1 = segments.get(4 * i + 1);
        int x2 = segments.get(4 * i + 2);
        int y2 = segments.get(4 * i + 3);
        g.setColor(Color.BLACK);
        g.drawLine(x1 + shadow[0], y1 + shadow[1], x2 + shadow[0], y2 + shadow[1]);
        g.setColor(MARK);
        g.drawLine(x1, y1, x2, y2);
      }
      for (int i = 0; i < Math.min(circleCount, ROOM); i++) {
        int x = Math.round(circles.get(3 * i));
        int y = Math.round(circles.get(3 * i + 1));
        int r = Math.round(circles.get(3 * i + 2));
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
