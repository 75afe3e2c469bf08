package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.util.Arrays;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** The two Hough overlays, run through the real library on a camera-sized NV21 frame. */
class OverlayTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final int INDEX = 2;

  private ImagePool pool;
  private Processor processor;

  @BeforeEach
  void open() {
    pool = new ImagePool();
    processor = new Processor();
  }

  @AfterEach
  void close() {
    processor.close();
    pool.close();
  }

  @Test
  void lineOverlayLandsInThePoolColourImage() {
    byte[] nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 2);
    pool.addNV21Frame(INDEX, nv21, WIDTH, HEIGHT);
    byte[] grey = TestScenes.yPlane(nv21, WIDTH, HEIGHT);
    byte[] before = pool.readColour(INDEX);

    processor.processImage(INDEX, pool, Processor.DETECT_HOUGH_LINES);

    byte[] expected = NativeTestSupport.lineOverlay(grey, WIDTH, HEIGHT, before);
    assertFalse(Arrays.equals(before, expected), "the scene must have segments to find");
    assertArrayEquals(expected, pool.readColour(INDEX));
    assertArrayEquals(grey, pool.readGrey(INDEX));
  }

  @Test
  void circleOverlayLandsInThePoolColourImage() {
    byte[] nv21 = TestScenes.discsNV21(WIDTH, HEIGHT, 3);
    pool.addNV21Frame(INDEX, nv21, WIDTH, HEIGHT);
    byte[] grey = TestScenes.yPlane(nv21, WIDTH, HEIGHT);
    byte[] before = pool.readColour(INDEX);

    processor.processImage(INDEX, pool, Processor.DETECT_HOUGH_CIRCLES);

    byte[] expected = NativeTestSupport.circleOverlay(grey, WIDTH, HEIGHT, before);
    assertFalse(Arrays.equals(before, expected), "the scene must have circles to find");
    assertArrayEquals(expected, pool.readColour(INDEX));
    assertArrayEquals(grey, pool.readGrey(INDEX));
  }
}
