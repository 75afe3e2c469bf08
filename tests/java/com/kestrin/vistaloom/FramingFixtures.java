package com.kestrin.vistaloom;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.util.Arrays;
import javax.imageio.ImageIO;

/**
 * What the tests of framed detection and framed reads share: the shown picture's geometry written
 * out by hand, the scenes, destinations filled with a known value, and the allocation count.
 */
final class FramingFixtures {
  static final int UNTOUCHED = 0x5A5A5A5A;
  static final float UNTOUCHED_FLOAT = -12345.5f;
  static final byte UNTOUCHED_BYTE = 0x5A;
  static final int[] ROTATIONS = {0, 90, 180, 270};

  private FramingFixtures() {}

  // --- Geometry ---------------------------------------------------------------------------------

  /**
   * Where pixel (x, y) of a region w x h lands in the shown picture: a clockwise quarter turn puts
   * the region's bottom-left corner at the top left and its left column along the top row, so
   * (x, y) goes to (h - 1 - y, x); a half turn to (w - 1 - x, h - 1 - y); three quarters to (y, w
   * - 1 - x). The mirror then flips the turned picture's columns.
   */
  static int[] shownPixel(int x, int y, int w, int h, int degrees, boolean mirrored) {
    float[] shown = shownPoint(x, y, w, h, degrees, mirrored);
    return new int[] {(int) shown[0], (int) shown[1]};
  }

  static float[] shownPoint(float x, float y, int w, int h, int degrees, boolean mirrored) {
    float right = w - 1;
    float bottom = h - 1;
    float[] turned;
    switch (degrees) {
      case 0:
        turned = new float[] {x, y};
        break;
      case 90:
        turned = new float[] {bottom - y, x};
        break;
      case 180:
        turned = new float[] {right - x, bottom - y};
        break;
      case 270:
        turned = new float[] {y, right - x};
        break;
      default:
        throw new IllegalArgumentException("rotation " + degrees);
    }
    if (mirrored) {
      int shownWidth = degrees % 180 == 0 ? w : h;
      turned[0] = (shownWidth - 1) - turned[0];
    }
    return turned;
  }

  /** Segments (x1, y1, x2, y2) in a region's pixels moved into the shown picture. */
  static int[] shownSegments(int[] segments, int w, int h, int degrees, boolean mirrored) {
    int[] shown = new int[segments.length];
    for (int i = 0; i < segments.length; i += 2) {
      int[] p = shownPixel(segments[i], segments[i + 1], w, h, degrees, mirrored);
      shown[i] = p[0];
      shown[i + 1] = p[1];
    }
    return shown;
  }

  /** Circles (x, y, r) in a region's pixels moved into the shown picture; radii stay. */
  static float[] shownCircles(float[] circles, int w, int h, int degrees, boolean mirrored) {
    float[] shown = circles.clone();
    for (int i = 0; i < circles.length; i += 3) {
      float[] p = shownPoint(circles[i], circles[i + 1], w, h, degrees, mirrored);
      shown[i] = p[0];
      shown[i + 1] = p[1];
    }
    return shown;
  }

  // --- Scenes -----------------------------------------------------------------------------------

  /** A BGR picture and its size. */
  static final class Scene {
    final String name;
    final byte[] bgr;
    final int width;
    final int height;

    Scene(String name, byte[] bgr, int width, int height) {
      this.name = name;
      this.bgr = bgr;
      this.width = width;
      this.height = height;
    }

    @Override
    public String toString() {
      return name + " " + width + "x" + height;
    }
  }

  static BufferedImage photo() {
    File file = new File(System.getProperty("vistaloom.test.data"), "coffee.jpg");
    try {
      return ImageIO.read(file);
    } catch (IOException e) {
      throw new AssertionError("cannot read " + file, e);
    }
  }

  /** The top left width x height of the picture, as BGR bytes. */
  static Scene crop(String name, BufferedImage picture, int width, int height) {
    byte[] bgr = new byte[width * height * 3];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int rgb = picture.getRGB(x, y);
        int at = 3 * (y * width + x);
        bgr[at] = (byte) rgb;
        bgr[at + 1] = (byte) (rgb >> 8);
        bgr[at + 2] = (byte) (rgb >> 16);
      }
    }
    return new Scene(name, bgr, width, height);
  }

  /** The bars and discs camera frame at 640x480 that every pipeline finds something in. */
  static byte[] barsAndDiscs() {
    return TestScenes.barsAndDiscsNV21(
        640, 480, new int[][] {{40, 60, 600, 90}, {100, 420, 560, 300}}, 4);
  }

  // --- Destinations -----------------------------------------------------------------------------

  static int[] filledInts(int length) {
    int[] values = new int[length];
    Arrays.fill(values, UNTOUCHED);
    return values;
  }

  static float[] filledFloats(int length) {
    float[] values = new float[length];
    Arrays.fill(values, UNTOUCHED_FLOAT);
    return values;
  }

  static byte[] filledBytes(int length) {
    byte[] values = new byte[length];
    Arrays.fill(values, UNTOUCHED_BYTE);
    return values;
  }

  static ByteBuffer filledBuffer(boolean direct, int capacity) {
    ByteBuffer buffer =
        direct ? ByteBuffer.allocateDirect(capacity) : ByteBuffer.allocate(capacity);
    buffer.put(filledBytes(capacity)).clear();
    return buffer;
  }

  /** Every element of the buffer, whatever its position and limit. */
  static int[] contents(IntBuffer buffer) {
    IntBuffer all = buffer.duplicate();
    all.clear();
    int[] values = new int[all.remaining()];
    all.get(values);
    return values;
  }

  static float[] contents(FloatBuffer buffer) {
    FloatBuffer all = buffer.duplicate();
    all.clear();
    float[] values = new float[all.remaining()];
    all.get(values);
    return values;
  }

  static byte[] contents(ByteBuffer buffer) {
    ByteBuffer all = buffer.duplicate();
    all.clear();
    byte[] values = new byte[all.remaining()];
    all.get(values);
    return values;
  }

  /** A copy of whatever the destination holds now, to compare after a refused call. */
  static Object snapshot(Object dst) {
    if (dst instanceof int[]) {
      return ((int[]) dst).clone();
    }
    if (dst instanceof float[]) {
      return ((float[]) dst).clone();
    }
    if (dst instanceof IntBuffer) {
      return contents((IntBuffer) dst);
    }
    if (dst instanceof FloatBuffer) {
      return contents((FloatBuffer) dst);
    }
    if (dst instanceof ByteBuffer) {
      return contents((ByteBuffer) dst);
    }
    return null;
  }
}
