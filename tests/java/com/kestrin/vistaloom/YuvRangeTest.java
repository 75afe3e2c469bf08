package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/** What colours a YUV frame stands for, full range unless the frame says it is studio range. */
class YuvRangeTest {
  private static final double KR = 0.299;
  private static final double KB = 0.114;
  private static final double KG = 1 - KR - KB;

  private final ImagePool pool = new ImagePool();

  @AfterEach
  void close() {
    pool.close();
  }

  /** BT.601 in double precision: B, G and R of one sample triple, rounded and clamped. */
  static int[] formulaBgr(int y, int u, int v, YuvRange range) {
    boolean studio = range == YuvRange.STUDIO;
    double luma = studio ? (y - 16) * 255.0 / 219.0 : y;
    double scale = studio ? 255.0 / 224.0 : 1.0;
    double cb = (u - 128) * scale;
    double cr = (v - 128) * scale;
    double r = luma + 2 * (1 - KR) * cr;
    double b = luma + 2 * (1 - KB) * cb;
    double g = luma - (2 * KB * (1 - KB) * cb + 2 * KR * (1 - KR) * cr) / KG;
    return new int[] {level(b), level(g), level(r)};
  }

  private static int level(double value) {
    return (int) Math.max(0, Math.min(255, Math.round(value)));
  }

  /**
   * The photograph as a camera of that range would sample it: Y per pixel and U, V from each 2x2
   * block's mean colour, by the inverse of the formula, rounded.
   */
  static byte[] photoNv21(BufferedImage photo, int width, int height, YuvRange range) {
    boolean studio = range == YuvRange.STUDIO;
    byte[] nv21 = new byte[width * height * 3 / 2];
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        double[] rgb = rgbOf(photo.getRGB(x, y));
        double luma = KR * rgb[0] + KG * rgb[1] + KB * rgb[2];
        nv21[y * width + x] = (byte) level(studio ? 16 + luma * 219.0 / 255.0 : luma);
      }
    }
    for (int y = 0; y < height; y += 2) {
      for (int x = 0; x < width; x += 2) {
        double[] mean = new double[3];
        for (int i = 0; i < 4; i++) {
          double[] rgb = rgbOf(photo.getRGB(x + i % 2, y + i / 2));
          for (int c = 0; c < 3; c++) {
            mean[c] += rgb[c] / 4;
          }
        }
        double luma = KR * mean[0] + KG * mean[1] + KB * mean[2];
        double scale = studio ? 224.0 / 255.0 : 1.0;
        double cb = (mean[2] - luma) / (2 * (1 - KB)) * scale;
        double cr = (mean[0] - luma) / (2 * (1 - KR)) * scale;
        int at = width * height + y / 2 * width + x;
        nv21[at] = (byte) level(128 + cr);
        nv21[at + 1] = (byte) level(128 + cb);
      }
    }
    return nv21;
  }

  private static double[] rgbOf(int argb) {
    return new double[] {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF};
  }

  @ParameterizedTest
  @EnumSource(YuvRange.class)
  void photographIsTheFormulasColourWithinALevelAndItsGreyTheYPlane(YuvRange range) {
    BufferedImage photo = FramingFixtures.photo();
    int width = photo.getWidth() & ~1;
    int height = photo.getHeight() & ~1;
    byte[] nv21 = photoNv21(photo, width, height, range);
    pool.addNV21Frame(0, nv21, width, height, range);

    assertArrayEquals(TestScenes.yPlane(nv21, width, height), pool.readGrey(0));
    byte[] colour = pool.readColour(0);
    int worst = 0;
    String where = "";
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        int chroma = width * height + y / 2 * width + (x & ~1);
        int[] expected = formulaBgr(
            nv21[y * width + x] & 0xFF, nv21[chroma + 1] & 0xFF, nv21[chroma] & 0xFF, range);
        for (int c = 0; c < 3; c++) {
          int off = Math.abs((colour[3 * (y * width + x) + c] & 0xFF) - expected[c]);
          if (off > worst) {
            worst = off;
            where = "(" + x + ", " + y + ") channel " + c;
          }
        }
      }
    }
    assertTrue(worst <= 1, range + ": " + worst + " levels off at " + where);
  }

  /** Each YUV intake takes the range it is given, and reads back the same bytes in one pass. */
  @ParameterizedTest
  @EnumSource(YuvRange.class)
  void everyYuvIntakeTakesItsRange(YuvRange range) {
    int width = 64;
    int height = 48;
    byte[] nv21 = TestScenes.texturedNV21(width, height, 5);
    byte[] expected = range == YuvRange.FULL
        ? NativeTestSupport.nv21ToBgr(nv21, width, height)
        : NativeTestSupport.studioNv21ToBgr(nv21, width, height);
    ByteBuffer direct = ByteBuffer.allocateDirect(nv21.length);
    direct.put(nv21).flip();
    ByteBuffer y = ByteBuffer.wrap(nv21, 0, width * height).slice();
    ByteBuffer v = ByteBuffer.wrap(nv21, width * height, width * height / 2).slice();
    ByteBuffer u = ByteBuffer.wrap(nv21, width * height + 1, width * height / 2 - 1).slice();

    pool.addNV21Frame(0, nv21, width, height, range);
    pool.addNV21Frame(1, direct, width, height, range);
    pool.addYuv420Frame(2, width, height, y, width, u, v, width, 2, range);
    for (int index = 0; index < 3; index++) {
      // The RGBA read comes first, from the samples, before the colour image is made.
      ByteBuffer rgba = ByteBuffer.allocateDirect(4 * width * height);
      assertTrue(pool.readRgba(index, rgba, 4 * width, 0));
      byte[] bgrOfRgba = NativeTestSupport.rgbaToBgr(bytesOf(rgba), width, height, 4 * width);
      assertArrayEquals(expected, bgrOfRgba, range + ", frame " + index + ", RGBA");
      assertArrayEquals(expected, pool.readColour(index), range + ", frame " + index);
    }
  }

  private static byte[] bytesOf(ByteBuffer buffer) {
    byte[] bytes = new byte[buffer.capacity()];
    ByteBuffer all = buffer.duplicate();
    all.clear();
    all.get(bytes);
    return bytes;
  }

  @Test
  void aFrameWithoutARangeIsFullRange() {
    byte[] nv21 = TestScenes.texturedNV21(32, 16, 9);
    pool.addNV21Frame(0, nv21, 32, 16);
    pool.addNV21Frame(1, nv21, 32, 16, YuvRange.FULL);
    assertArrayEquals(pool.readColour(1), pool.readColour(0));
  }

  @Test
  void aNullRangeIsRefusedBeforeAnythingIsStored() {
    byte[] nv21 = TestScenes.texturedNV21(32, 16, 9);
    ByteBuffer plane = ByteBuffer.wrap(nv21);
    assertEquals("range",
        assertThrows(NullPointerException.class, () -> pool.addNV21Frame(0, nv21, 32, 16, null))
            .getMessage());
    assertEquals("range",
        assertThrows(NullPointerException.class, () -> pool.addNV21Frame(0, plane, 32, 16, null))
            .getMessage());
    assertEquals("range",
        assertThrows(NullPointerException.class,
            () -> pool.addYuv420Frame(0, 32, 16, plane, 32, plane, plane, 32, 2, null))
            .getMessage());
    assertEquals(0, pool.size());
  }
}
