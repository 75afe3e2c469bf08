package com.kestrin.vistaloom.demo;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.geom.Line2D;
import java.awt.image.BufferedImage;
import java.util.Random;

/**
 * The picture the demo uses when it is given none: something for every pipeline to find.
 *
 * <p>The bars and discs are bright on a dark ground so that their outlines pass the strict
 * thresholds of the overlays (edge thresholds 20/200 on the half-size copy, and a blur before the
 * circle search); the discs' radii lie inside the circle search's range of width/25 to width/6 and
 * their centres are farther apart than height/8 (all in full-size pixels). The woven patch and the
 * grain are too faint for the overlays and show up only in the edge view.
 */
final class Scene {
  static final int WIDTH = 1280;
  static final int HEIGHT = 720;

  /** The bars: centre x, centre y, length, angle in degrees counter-clockwise; 16 pixels wide. */
  static final double[][] BARS = {{300, 70, 440, 0}, {190, 260, 300, 30}, {430, 270, 300, 60},
      {640, 330, 420, 90}, {800, 560, 260, 120}, {560, 560, 280, 150}};

  /** The discs: centre x, centre y, radius. */
  static final int[][] DISCS = {{930, 190, 150}, {1170, 140, 80}, {1130, 470, 110}, {960, 440, 60}};

  private Scene() {}

  static BufferedImage draw() {
    BufferedImage image = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = image.createGraphics();
    try {
      g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
      ground(g);
      wovenPatch(g, 60, 480, 360, 180);
      bars(g);
      discs(g);
    } finally {
      g.dispose();
    }
    grain(image, new Random(20240601L), 4);
    return image;
  }

  private static void ground(Graphics2D g) {
    for (int y = 0; y < HEIGHT; y++) {
      float t = y / (float) HEIGHT;
      g.setColor(new Color(0.10f + 0.06f * t, 0.11f + 0.05f * t, 0.17f + 0.08f * t));
      g.drawLine(0, y, WIDTH - 1, y);
    }
  }

  /** A low-contrast basket weave: texture for the edge view. */
  private static void wovenPatch(Graphics2D g, int x0, int y0, int width, int height) {
    int cell = 20;
    for (int y = 0; y < height; y += cell) {
      for (int x = 0; x < width; x += cell) {
        boolean across = (x / cell + y / cell) % 2 == 0;
        g.setColor(across ? new Color(86, 70, 60) : new Color(60, 66, 80));
        g.fillRect(x0 + x, y0 + y, cell, cell);
        g.setColor(new Color(96, 84, 76));
        for (int k = 4; k < cell; k += 6) {
          if (across) {
            g.drawLine(x0 + x, y0 + y + k, x0 + x + cell - 1, y0 + y + k);
          } else {
            g.drawLine(x0 + x + k, y0 + y, x0 + x + k, y0 + y + cell - 1);
          }
        }
      }
    }
  }

  /** Straight bars at six angles, a few hundred pixels long: targets for the line overlay. */
  private static void bars(Graphics2D g) {
    Color[] colours = {new Color(250, 250, 245), new Color(255, 214, 60), new Color(255, 150, 70),
        new Color(170, 240, 120), new Color(255, 170, 200), new Color(240, 240, 160)};
    g.setStroke(new BasicStroke(16, BasicStroke.CAP_BUTT, BasicStroke.JOIN_MITER));
    for (int i = 0; i < BARS.length; i++) {
      double[] bar = BARS[i];
      double half = bar[2] / 2;
      double dx = half * Math.cos(Math.toRadians(bar[3]));
      double dy = -half * Math.sin(Math.toRadians(bar[3]));
      g.setColor(colours[i]);
      g.draw(new Line2D.Double(bar[0] - dx, bar[1] - dy, bar[0] + dx, bar[1] + dy));
    }
  }

  /** Filled discs of radius 60 to 150: targets for the circle overlay. */
  private static void discs(Graphics2D g) {
    Color[] colours = {new Color(255, 230, 90), new Color(250, 250, 250), new Color(255, 140, 110),
        new Color(190, 250, 160)};
    for (int i = 0; i < DISCS.length; i++) {
      int[] d = DISCS[i];
      g.setColor(colours[i]);
      g.fillOval(d[0] - d[2], d[1] - d[2], 2 * d[2], 2 * d[2]);
    }
  }

  /** Gaussian noise on every channel, as a camera sensor adds it. */
  private static void grain(BufferedImage image, Random random, double sigma) {
    for (int y = 0; y < HEIGHT; y++) {
      for (int x = 0; x < WIDTH; x++) {
        int rgb = image.getRGB(x, y);
        int noise = (int) Math.round(random.nextGaussian() * sigma);
        int r = clamp((rgb >> 16 & 0xff) + noise);
        int gr = clamp((rgb >> 8 & 0xff) + noise);
        int b = clamp((rgb & 0xff) + noise);
        image.setRGB(x, y, r << 16 | gr << 8 | b);
      }
    }
  }

  private static int clamp(int v) {
    return Math.max(0, Math.min(255, v));
  }
}
