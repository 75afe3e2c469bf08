package com.kestrin.vistaloom.demo;

import java.awt.color.ColorSpace;
import java.awt.image.BufferedImage;
import java.awt.image.ColorModel;
import java.awt.image.DataBufferByte;
import java.nio.ByteBuffer;

/**
 * Conversions between pictures and the byte layouts the pool takes and gives: NV21 in, BGR or
 * RGBA out.
 *
 * <p>Frames are encoded as a camera encodes them, in BT.601's full range as JPEG defines it (Y, U
 * and V from 0 to 255), which is what the pool takes a camera frame to be; a picture then comes
 * back from the pool with its colours intact up to rounding and the 2x2 chroma sampling.
 */
final class Frames {
  private Frames() {}

  /** The width and height a frame made from this picture has: both even, as NV21 requires. */
  static int evenWidth(BufferedImage picture) {
    return picture.getWidth() & ~1;
  }

  static int evenHeight(BufferedImage picture) {
    return picture.getHeight() & ~1;
  }

  /**
   * The picture as an NV21 frame (the Y plane, then V and U interleaved at half resolution),
   * cropped by the odd last column and row if it has one.
   */
  static byte[] toNV21(BufferedImage picture) {
    int width = evenWidth(picture);
    int height = evenHeight(picture);
    int[] rgb = readRgb(picture, width, height);
    byte[] nv21 = new byte[width * height * 3 / 2];
    for (int i = 0; i < width * height; i++) {
      int p = rgb[i];
      nv21[i] = clamp(0.299 * red(p) + 0.587 * green(p) + 0.114 * blue(p));
    }
    int chroma = width * height;
    for (int y = 0; y < height; y += 2) {
      for (int x = 0; x < width; x += 2) {
        int[] block = {rgb[y * width + x], rgb[y * width + x + 1], rgb[(y + 1) * width + x],
            rgb[(y + 1) * width + x + 1]};
        double r = 0;
        double g = 0;
        double b = 0;
        for (int p : block) {
          r += red(p) / 4.0;
          g += green(p) / 4.0;
          b += blue(p) / 4.0;
        }
        nv21[chroma++] = clamp(128 + 0.5 * r - 0.418688 * g - 0.081312 * b);
        nv21[chroma++] = clamp(128 - 0.168736 * r - 0.331264 * g + 0.5 * b);
      }
    }
    return nv21;
  }

  /** A picture of RGBA bytes as the pool's readRgba writes them, rows rowStride bytes apart. */
  static BufferedImage fromRgba(ByteBuffer rgba, int width, int height, int rowStride) {
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int at = y * rowStride + 4 * x;
        int r = rgba.get(at) & 0xff;
        int g = rgba.get(at + 1) & 0xff;
        int b = rgba.get(at + 2) & 0xff;
        image.setRGB(x, y, r << 16 | g << 8 | b);
      }
    }
    return image;
  }

  /** A picture over BGR bytes as the pool's colour image holds them. */
  static BufferedImage fromBgr(byte[] bgr, int width, int height) {
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_3BYTE_BGR);
    byte[] pixels = ((DataBufferByte) image.getRaster().getDataBuffer()).getData();
    System.arraycopy(bgr, 0, pixels, 0, pixels.length);
    return image;
  }

  /**
   * The top-left width x height pixels as 0xRRGGBB. Grey pictures are read from their samples:
   * Java takes a grey PNG's values as linear light and would brighten them on the way to sRGB.
   */
  private static int[] readRgb(BufferedImage picture, int width, int height) {
    ColorModel model = picture.getColorModel();
    if (model.getColorSpace().getType() != ColorSpace.TYPE_GRAY) {
      return picture.getRGB(0, 0, width, height, null, 0, width);
    }
    int max = (1 << model.getComponentSize(0)) - 1;
    int[] grey = picture.getRaster().getSamples(0, 0, width, height, 0, (int[]) null);
    for (int i = 0; i < grey.length; i++) {
      int v = (grey[i] * 255 + max / 2) / max;
      grey[i] = v << 16 | v << 8 | v;
    }
    return grey;
  }

  private static int red(int p) {
    return p >> 16 & 0xff;
  }

  private static int green(int p) {
    return p >> 8 & 0xff;
  }

  private static int blue(int p) {
    return p & 0xff;
  }

  private static byte clamp(double value) {
    return (byte) Math.max(0, Math.min(255, (int) Math.round(value)));
  }
}
