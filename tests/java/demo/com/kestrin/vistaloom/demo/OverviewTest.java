package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.util.List;
import org.junit.jupiter.api.Test;

class OverviewTest {
  private static BufferedImage filled(int width, int height, Color colour) {
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setColor(colour);
      g.fillRect(0, 0, width, height);
    } finally {
      g.dispose();
    }
    return image;
  }

  /**
   * A turned picture and a phone's screen side by side: the row takes the first panel's height and
   * each panel keeps its own shape, so that the portrait screen is not squeezed into the picture's.
   */
  @Test
  void everyPanelKeepsItsShapeAtTheFirstPanelsHeight() {
    // 400x600 fits 640x480 at 0.8: 320x480; the 296x640 screen at that height is 222x480.
    Overview.Result row = Overview.compose(List.of(new Overview.Panel(filled(400, 600, Color.RED),
                                                       "frame 600×400, shown turned 90°"
                                                           + " as 400×600"),
        new Overview.Panel(filled(296, 640, Color.BLUE),
            "phone view 1080×2340, FILL_CENTER, front camera, mirrored by the view")));
    assertTrue(row.labelled);
    int[] red = extent(row.image, Color.RED.getRGB());
    int[] blue = extent(row.image, Color.BLUE.getRGB());
    assertEquals(320, red[0]);
    assertEquals(480, red[1]);
    assertEquals(222, blue[0]);
    assertEquals(480, blue[1]);
    // Side by side, on one level, the long label wrapped above the panels rather than cut.
    assertEquals(red[3], blue[3]);
    assertTrue(blue[2] > red[2] + 320);
  }

  /** Width and height of the block of that colour, and its left and top. */
  private static int[] extent(BufferedImage image, int rgb) {
    int left = Integer.MAX_VALUE;
    int top = Integer.MAX_VALUE;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.getHeight(); y++) {
      for (int x = 0; x < image.getWidth(); x++) {
        if (image.getRGB(x, y) == rgb) {
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y);
        }
      }
    }
    return new int[] {right - left + 1, bottom - top + 1, left, top};
  }
}
