package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.util.Arrays;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The two Hough overlays, run through the real library on a camera-sized NV21 frame. */
class OverlayTest extends PoolAndProcessor {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final int INDEX = 2;

  /** What the tests' own native helper draws for an overlay, with OpenCV called directly. */
  private interface ReferenceOverlay {
    byte[] draw(byte[] grey, int width, int height, byte[] colour);
  }

  static Stream<Arguments> overlays() {
    return Stream.of(
        Arguments.of("segments", TestScenes.texturedNV21(WIDTH, HEIGHT, 2),
            Processor.DETECT_HOUGH_LINES, (ReferenceOverlay) NativeTestSupport::lineOverlay),
        Arguments.of("circles", TestScenes.discsNV21(WIDTH, HEIGHT, 3),
            Processor.DETECT_HOUGH_CIRCLES, (ReferenceOverlay) NativeTestSupport::circleOverlay));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("overlays")
  void overlayLandsInThePoolColourImage(
      String marks, byte[] nv21, int featureType, ReferenceOverlay reference) {
    pool.addNV21Frame(INDEX, nv21, WIDTH, HEIGHT);
    byte[] grey = TestScenes.yPlane(nv21, WIDTH, HEIGHT);
    byte[] before = pool.readColour(INDEX);

    processor.processImage(INDEX, pool, featureType);

    byte[] expected = reference.draw(grey, WIDTH, HEIGHT, before);
    assertFalse(Arrays.equals(before, expected), "the scene must have " + marks + " to find");
    assertArrayEquals(expected, pool.readColour(INDEX));
    assertArrayEquals(grey, pool.readGrey(INDEX));
  }
}
