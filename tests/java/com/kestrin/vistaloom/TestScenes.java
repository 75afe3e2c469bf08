package com.kestrin.vistaloom;

import java.util.Random;

/** NV21 frames with edges to find, drawn directly into the Y plane. */
final class TestScenes {
  private TestScenes() {}

  /** A noisy Y plane with bright and dark rectangles and a diagonal band; chroma is random. */
  static byte[] texturedNV21(int width, int height, long seed) {
    Random random = new Random(seed);
    byte[] nv21 = new byte[width * height * 3 / 2];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int value = 100 + random.nextInt(30);
        if (x > width / 5 && x < width / 2 && y > height / 4 && y < height * 3 / 4) {
          value = 220;
        }
        if (Math.abs((x - width / 2) - (y - height / 3)) < 4) {
          value = 20;
        }
        nv21[y * width + x] = (byte) value;
      }
    }
    for (int i = width * height; i < nv21.length; i++) {
      nv21[i] = (byte) random.nextInt(256);
    }
    return nv21;
  }

  /** A mid-grey Y plane with two bright discs and a dark one; chroma is random. */
  static byte[] discsNV21(int width, int height, long seed) {
    int[][] discs = {
        {width * 9 / 32, height / 2, height / 6, 250},
        {width * 23 / 32, height / 3, height / 8, 240},
        {width * 11 / 16, height * 3 / 4, height / 10, 5},
    };
    return barsAndDiscs(width, height, new int[0][], discs, seed);
  }

  /**
   * Something for every pipeline at sizes from 320x240 up: a mid-grey Y plane with two long bright
   * bars (x1, y1, x2, y2, 5 pixels wide) for the line detector and, apart from them, a bright and a
   * dark disc of radius 48 for the circle detector; chroma is random.
   */
  static byte[] barsAndDiscsNV21(int width, int height, int[][] bars, long seed) {
    int[][] discs = {
        {width * 2 / 5, height * 11 / 20, 48, 250},
        {width * 3 / 4, height * 3 / 5, 48, 5},
    };
    return barsAndDiscs(width, height, bars, discs, seed);
  }

  /** A mid-grey Y plane with bright bars (x1, y1, x2, y2, 5 pixels wide); chroma is random. */
  static byte[] barsNV21(int width, int height, int[][] bars, long seed) {
    return barsAndDiscs(width, height, bars, new int[0][], seed);
  }

  /** Bars (x1, y1, x2, y2) at 230 and discs (x, y, radius, value) on 128; later shapes on top. */
  private static byte[] barsAndDiscs(
      int width, int height, int[][] bars, int[][] discs, long seed) {
    Random random = new Random(seed);
    byte[] nv21 = new byte[width * height * 3 / 2];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int value = 128;
        for (int[] bar : bars) {
          if (distanceToSegment(x, y, bar) <= 2.5) {
            value = 230;
          }
        }
        for (int[] disc : discs) {
          int dx = x - disc[0];
          int dy = y - disc[1];
          if (dx * dx + dy * dy <= disc[2] * disc[2]) {
            value = disc[3];
          }
        }
        nv21[y * width + x] = (byte) value;
      }
    }
    for (int i = width * height; i < nv21.length; i++) {
      nv21[i] = (byte) random.nextInt(256);
    }
    return nv21;
  }

  private static double distanceToSegment(int x, int y, int[] s) {
    double dx = s[2] - s[0];
    double dy = s[3] - s[1];
    double t = ((x - s[0]) * dx + (y - s[1]) * dy) / (dx * dx + dy * dy);
    t = Math.max(0, Math.min(1, t));
    return Math.hypot(x - (s[0] + t * dx), y - (s[1] + t * dy));
  }

  static byte[] yPlane(byte[] nv21, int width, int height) {
    byte[] grey = new byte[width * height];
    System.arraycopy(nv21, 0, grey, 0, grey.length);
    return grey;
  }

  /** Each grey byte repeated three times, as the edge view writes the colour image. */
  static byte[] greyToBgr(byte[] grey) {
    byte[] bgr = new byte[grey.length * 3];
    for (int i = 0; i < grey.length; i++) {
      bgr[3 * i] = grey[i];
      bgr[3 * i + 1] = grey[i];
      bgr[3 * i + 2] = grey[i];
    }
    return bgr;
  }
}
