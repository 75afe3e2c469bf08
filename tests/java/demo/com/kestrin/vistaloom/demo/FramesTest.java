package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.awt.image.BufferedImage;
import java.util.Random;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class FramesTest {
  private static final int WIDTH = 64;
  private static final int HEIGHT = 32;

  /**
   * A picture of the given type in 2x2 blocks of one random colour (one grey for grey types), so
   * that chroma sampling loses nothing; returns it with the 0xRRGGBB it is meant to show.
   */
  private static BufferedImage blocks(int type, int[] expectedRgb) {
    BufferedImage image = new BufferedImage(WIDTH, HEIGHT, type);
    boolean grey = type == BufferedImage.TYPE_BYTE_GRAY || type == BufferedImage.TYPE_USHORT_GRAY;
    Random random = new Random(type);
    for (int y = 0; y < HEIGHT; y += 2) {
      for (int x = 0; x < WIDTH; x += 2) {
        int rgb = random.nextInt(1 << 24);
        int level = rgb & 0xff;
        for (int dy = 0; dy < 2; dy++) {
          for (int dx = 0; dx < 2; dx++) {
            int i = (y + dy) * WIDTH + x + dx;
            if (grey) {
              int sample = type == BufferedImage.TYPE_USHORT_GRAY ? level * 257 : level;
              image.getRaster().setSample(x + dx, y + dy, 0, sample);
              expectedRgb[i] = level << 16 | level << 8 | level;
            } else {
              image.setRGB(x + dx, y + dy, 0xff000000 | rgb);
              expectedRgb[i] = rgb;
            }
          }
        }
      }
    }
    return image;
  }

  @ParameterizedTest
  @ValueSource(ints = {BufferedImage.TYPE_INT_RGB, BufferedImage.TYPE_3BYTE_BGR,
                   BufferedImage.TYPE_4BYTE_ABGR, BufferedImage.TYPE_BYTE_GRAY,
                   BufferedImage.TYPE_USHORT_GRAY})
  void
  coloursSurviveThePoolsDecodingOfACameraFrame(int type) {
    int[] expected = new int[WIDTH * HEIGHT];
    byte[] nv21 = Frames.toNV21(blocks(type, expected));
    assertEquals(WIDTH * HEIGHT * 3 / 2, nv21.length);

    byte[] decoded = NativeTestSupport.nv21ToBgr(nv21, WIDTH, HEIGHT);
    int worst = 0;
    for (int i = 0; i < expected.length; i++) {
      int[] want = {expected[i] & 0xff, expected[i] >> 8 & 0xff, expected[i] >> 16 & 0xff};
      for (int c = 0; c < 3; c++) {
        worst = Math.max(worst, Math.abs((decoded[3 * i + c] & 0xff) - want[c]));
      }
    }
    // Y, U and V are each rounded to whole levels, and the decoder works in fixed point: together
    // they can cost two levels of a colour (greys come back exact).
    assertTrue(worst <= 2, "a channel came back " + worst + " levels off");
  }

  @ParameterizedTest
  @ValueSource(strings = {"7x5", "8x5", "7x6", "2x2"})
  void oddSidesLoseTheirLastColumnOrRow(String size) {
    int width = Integer.parseInt(size.split("x")[0]);
    int height = Integer.parseInt(size.split("x")[1]);
    BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_BYTE_GRAY);
    for (int y = 0; y < height; y++) {
      for (int x = 0; x < width; x++) {
        image.getRaster().setSample(x, y, 0, 10 * x + 30 * y);
      }
    }
    int evenWidth = width / 2 * 2;
    int evenHeight = height / 2 * 2;
    assertEquals(evenWidth, Frames.evenWidth(image));
    assertEquals(evenHeight, Frames.evenHeight(image));

    byte[] nv21 = Frames.toNV21(image);
    assertEquals(evenWidth * evenHeight * 3 / 2, nv21.length);
    for (int y = 0; y < evenHeight; y++) {
      for (int x = 0; x < evenWidth; x++) {
        // Full range: a grey's Y is its level.
        assertEquals(10 * x + 30 * y, nv21[y * evenWidth + x] & 0xff, "Y at " + x + "," + y);
      }
    }
  }

  @ParameterizedTest
  @ValueSource(ints = {0, 1, 2})
  void poolBytesBecomeThePictureTheyDescribe(int channel) {
    byte[] bgr = new byte[2 * 3 * 3];
    for (int i = channel; i < bgr.length; i += 3) {
      bgr[i] = (byte) (40 + 30 * (i / 3));
    }
    BufferedImage image = Frames.fromBgr(bgr, 2, 3);
    assertEquals(2, image.getWidth());
    assertEquals(3, image.getHeight());
    for (int i = 0; i < 6; i++) {
      int rgb = image.getRGB(i % 2, i / 2);
      assertEquals((40 + 30 * i) << (8 * channel), rgb & 0xffffff, "pixel " + i);
    }
  }
}
