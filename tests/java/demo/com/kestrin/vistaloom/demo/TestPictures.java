package com.kestrin.vistaloom.demo;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import javax.imageio.ImageIO;

/** Small pictures for the demo's tests, and the pixels of decoded ones. */
final class TestPictures {
  private TestPictures() {}

  /** A dark picture with a bright bar and a bright disc, so every mode has something to work on. */
  static BufferedImage shapes(int width, int height) {
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setColor(new Color(30, 30, 50));
      g.fillRect(0, 0, width, height);
      g.setColor(new Color(250, 240, 200));
      g.fillRect(width / 10, height / 6, width / 2, 8);
      g.setColor(new Color(255, 220, 80));
      int r = Math.min(width, height) / 5;
      g.fillOval(width * 2 / 3 - r, height * 3 / 5 - r, 2 * r, 2 * r);
    } finally {
      g.dispose();
    }
    return image;
  }

  /** The big and the small disc of {@link #barAndDiscs}: centre x, centre y, radius. */
  static final int[] BIG_DISC = {430, 250, 80};

  static final int[] SMALL_DISC = {150, 330, 40};

  /**
   * A dark 640x480 picture with a bright bar 300 pixels long and the two discs, apart enough that
   * a radius window or a shortest length can tell them apart.
   */
  static BufferedImage barAndDiscs() {
    BufferedImage image = new BufferedImage(640, 480, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setColor(new Color(30, 30, 50));
      g.fillRect(0, 0, 640, 480);
      g.setColor(new Color(250, 240, 200));
      g.fillRect(60, 50, 300, 8);
      g.setColor(new Color(255, 220, 80));
      for (int[] d : new int[][] {BIG_DISC, SMALL_DISC}) {
        g.fillOval(d[0] - d[2], d[1] - d[2], 2 * d[2], 2 * d[2]);
      }
    } finally {
      g.dispose();
    }
    return image;
  }

  static Path writePng(Path file, BufferedImage image) throws IOException {
    ImageIO.write(image, "png", file.toFile());
    return file;
  }

  /** The picture's pixels as BGR bytes, the layout of the pool's colour image. */
  static byte[] bgr(BufferedImage image) {
    int width = image.getWidth();
    int height = image.getHeight();
    byte[] bgr = new byte[width * height * 3];
    int[] rgb = image.getRGB(0, 0, width, height, null, 0, width);
    for (int i = 0; i < rgb.length; i++) {
      bgr[3 * i] = (byte) rgb[i];
      bgr[3 * i + 1] = (byte) (rgb[i] >> 8);
      bgr[3 * i + 2] = (byte) (rgb[i] >> 16);
    }
    return bgr;
  }
}
