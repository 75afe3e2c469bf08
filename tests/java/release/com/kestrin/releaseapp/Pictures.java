package com.kestrin.releaseapp;

import java.util.Random;

/** The app's pictures, drawn here, and the byte layouts it turns them into, written out in Java. */
final class Pictures {
  private Pictures() {}

  /** Random NV21 bytes: any Y, any chroma. */
  static byte[] noiseNV21(int width, int height, long seed) {
    byte[] nv21 = new byte[width * height * 3 / 2];
    new Random(seed).nextBytes(nv21);
    return nv21;
  }

  /** Random BGR bytes. */
  static byte[] noiseBgr(int width, int height, long seed) {
    byte[] bgr = new byte[width * height * 3];
    new Random(seed).nextBytes(bgr);
    return bgr;
  }

  /**
   * An NV21 frame of value {@code background} with chroma 128, and a shape of value {@code shape}
   * wherever {@code inside} holds.
   */
  static byte[] shapeNV21(int width, int height, int background, int shape, Region inside) {
    byte[] nv21 = new byte[width * height * 3 / 2];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        nv21[y * width + x] = (byte) (inside.contains(x, y) ? shape : background);
      }
    }
    for (int i = width * height; i < nv21.length; i++) {
      nv21[i] = (byte) 128;
    }
    return nv21;
  }

  interface Region {
    boolean contains(int x, int y);
  }

  static byte[] yPlane(byte[] nv21, int width, int height) {
    byte[] y = new byte[width * height];
    System.arraycopy(nv21, 0, y, 0, y.length);
    return y;
  }

  /** The colour image turned clockwise by {@code degrees}, as R, G, B, 255 rows of 4 * width. */
  static byte[] rotatedRgba(byte[] bgr, int width, int height, int degrees) {
    boolean swapped = degrees % 180 != 0;
    int outWidth = swapped ? height : width;
    byte[] rgba = new byte[width * height * 4];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int outX;
        int outY;
        if (degrees == 0) {
          outX = x;
          outY = y;
        } else if (degrees == 90) {
          outX = height - 1 - y;
          outY = x;
        } else if (degrees == 180) {
          outX = width - 1 - x;
          outY = height - 1 - y;
        } else {
          outX = y;
          outY = width - 1 - x;
        }
        int from = 3 * (y * width + x);
        int to = 4 * (outY * outWidth + outX);
        rgba[to] = bgr[from + 2];
        rgba[to + 1] = bgr[from + 1];
        rgba[to + 2] = bgr[from];
        rgba[to + 3] = (byte) 255;
      }
    }
    return rgba;
  }

  /** Each grey byte three times, as the edge view writes the colour image. */
  static byte[] greyAsBgr(byte[] grey) {
    byte[] bgr = new byte[grey.length * 3];
    for (int i = 0; i < grey.length; i++) {
      bgr[3 * i] = grey[i];
      bgr[3 * i + 1] = grey[i];
      bgr[3 * i + 2] = grey[i];
    }
    return bgr;
  }
}
