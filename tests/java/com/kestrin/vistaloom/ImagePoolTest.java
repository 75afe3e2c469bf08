package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.util.NoSuchElementException;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class ImagePoolTest {
  private final ImagePool pool = new ImagePool();

  @AfterEach
  void close() {
    pool.close();
  }

  @Test
  void nv21FrameReadsBackAsItsYPlaneAndBgrConversion() {
    byte[] nv21 = TestScenes.texturedNV21(64, 48, 3);
    pool.addNV21Frame(7, nv21, 64, 48);

    assertTrue(pool.contains(7));
    assertEquals(1, pool.size());
    assertEquals(64, pool.width(7));
    assertEquals(48, pool.height(7));
    assertArrayEquals(TestScenes.yPlane(nv21, 64, 48), pool.readGrey(7));
    assertArrayEquals(NativeTestSupport.nv21ToBgr(nv21, 64, 48), pool.readColour(7));
  }

  @Test
  void bgrFrameReadsBackUnchanged() {
    byte[] bgr = new byte[5 * 3 * 3];
    for (int i = 0; i < bgr.length; i++) {
      bgr[i] = (byte) (i * 7);
    }
    pool.addBgrFrame(0, bgr, 5, 3);
    assertArrayEquals(bgr, pool.readColour(0));
    assertEquals(15, pool.readGrey(0).length);
  }

  @Test
  void missingAndRemovedFramesReadAsAbsent() {
    pool.addNV21Frame(1, new byte[4 * 2 * 3 / 2], 4, 2);
    pool.removeFrame(1);
    pool.removeFrame(2);
    assertFalse(pool.contains(1));
    assertNull(pool.readGrey(1));
    assertNull(pool.readColour(1));
    assertEquals(0, pool.size());
    assertThrows(NoSuchElementException.class, () -> pool.width(1));
  }

  // A width or height that disagrees with the array is refused, never read past its end, and the
  // message names the limit that refused it: a frame whose colour image no Java array could hold
  // is refused as such, before its size is compared with the array's.
  @ParameterizedTest
  @CsvSource({
      "NV21, 64, 48, 4607, needs 4608 bytes",
      "NV21, 64, 48, 4609, needs 4608 bytes",
      "NV21, 63, 48, 4536, must be even",
      "NV21, 64, 47, 4512, must be even",
      "NV21, 0, 48, 0, must be positive",
      "NV21, -64, -48, 4608, must be positive",
      "BGR, 64, 48, 9215, needs 9216 bytes",
      "BGR, 64, 0, 0, must be positive",
      "BGR, 65536, 65536, 16, larger than a Java array can hold",
  })
  void
  sizesThatDisagreeWithTheArrayAreRejected(
      String format, int width, int height, int length, String limit) {
    byte[] data = new byte[length];
    IllegalArgumentException e = assertThrows(IllegalArgumentException.class, () -> {
      if (format.equals("NV21")) {
        pool.addNV21Frame(0, data, width, height);
      } else {
        pool.addBgrFrame(0, data, width, height);
      }
    });
    assertTrue(e.getMessage().startsWith(format), e.getMessage());
    assertTrue(e.getMessage().contains(limit), e.getMessage());
    assertFalse(pool.contains(0));
  }

  @Test
  void nullDataIsANullPointerException() {
    assertThrows(NullPointerException.class, () -> pool.addNV21Frame(0, (byte[]) null, 4, 2));
    assertThrows(NullPointerException.class, () -> pool.addBgrFrame(0, null, 4, 2));
  }

  @Test
  void useAfterCloseIsAnError() {
    ImagePool closed = new ImagePool();
    closed.close();
    closed.close();
    assertThrows(IllegalStateException.class, () -> closed.addNV21Frame(0, new byte[12], 4, 2));
    assertThrows(IllegalStateException.class, () -> closed.readGrey(0));
  }
}
