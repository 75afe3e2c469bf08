package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** OpenCV's thread count for the process, which every other test shares: each restores it. */
class ThreadCountTest {
  private static final int FRAME = 1;

  /** What a framed search and a framed read give on the bars and discs frame. */
  private static Object[] framedWork(ImagePool pool, Processor processor) {
    Framing framing = Framing.of(37, 23, 501, 401, 90, true);
    int[] segments = new int[4 * 256];
    float[] circles = new float[3 * 256];
    int lines = processor.findLines(FRAME, pool, framing, LineOptions.DEFAULTS, segments, 0);
    int found = processor.findCircles(FRAME, pool, framing, CircleOptions.DEFAULTS, circles, 0);
    assertTrue(lines > 0 && found > 0);
    ByteBuffer rgba = ByteBuffer.allocateDirect(4 * 401 * 501);
    assertTrue(pool.readRgba(FRAME, rgba, 4 * 401, framing));
    byte[] picture = new byte[rgba.capacity()];
    rgba.get(picture);
    return new Object[] {segments, circles, picture};
  }

  @Test
  void oneThreadIsSetReadBackAndGivesTheSameResults() {
    int before = Processor.threads();
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      pool.addNV21Frame(FRAME, FramingFixtures.barsAndDiscs(), 640, 480);
      Object[] expected = framedWork(pool, processor);

      Processor.setThreads(1);
      assertEquals(1, Processor.threads());
      assertArrayEquals(expected, framedWork(pool, processor));

      Processor.setThreads(3);
      assertEquals(3, Processor.threads());
      assertArrayEquals(expected, framedWork(pool, processor));
    } finally {
      Processor.setThreads(before);
    }
    assertEquals(before, Processor.threads());
  }

  @ParameterizedTest
  @ValueSource(ints = {-1, Integer.MIN_VALUE})
  void aNegativeCountIsRefusedAndChangesNothing(int count) {
    int before = Processor.threads();
    IllegalArgumentException e =
        assertThrows(IllegalArgumentException.class, () -> Processor.setThreads(count));
    assertEquals("thread count must be at least 0, got " + count, e.getMessage());
    assertEquals(before, Processor.threads());
  }
}
