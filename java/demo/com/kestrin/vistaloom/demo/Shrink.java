package com.kestrin.vistaloom.demo;

import java.awt.image.BufferedImage;

/**
 * Area-averaging reduction. Every source pixel counts towards the pixel it falls in, so the
 * one-pixel edges of the edge view stay visible when a panel is shrunk, where a bilinear reduction
 * would step over many of them.
 */
final class Shrink {
  private Shrink() {}

  static BufferedImage toSize(BufferedImage source, int width, int height) {
    int sw = source.getWidth();
    int sh = source.getHeight();
    if (sw == width && sh == height) {
      return source;
    }
    int[] pixels = source.getRGB(0, 0, sw, sh, null, 0, sw);
    long[] sums = new long[width * height * 3];
    int[] counts = new int[width * height];
    for (int y = 0; y < sh; y++) {
      int ty = Math.min(height - 1, (int) ((long) y * height / sh));
      for (int x = 0; x < sw; x++) {
        int tx = Math.min(width - 1, (int) ((long) x * width / sw));
        int t = ty * width + tx;
        int p = pixels[y * sw + x];
        sums[3 * t] += p >> 16 & 0xff;
        sums[3 * t + 1] += p >> 8 & 0xff;
        sums[3 * t + 2] += p & 0xff;
        counts[t]++;
      }
    }
    BufferedImage result = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    int[] out = new int[width * height];
    for (int t = 0; t < out.length; t++) {
      int n = Math.max(1, counts[t]);
      int r = (int) (sums[3 * t] / n);
      int g = (int) (sums[3 * t + 1] / n);
      int b = (int) (sums[3 * t + 2] / n);
      out[t] = r << 16 | g << 8 | b;
    }
    result.setRGB(0, 0, width, height, out, 0, width);
    return result;
  }
}
