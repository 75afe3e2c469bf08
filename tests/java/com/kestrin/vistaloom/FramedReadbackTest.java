package com.kestrin.vistaloom;

import static com.kestrin.vistaloom.FramingFixtures.UNTOUCHED_BYTE;
import static com.kestrin.vistaloom.FramingFixtures.contents;
import static com.kestrin.vistaloom.FramingFixtures.filledBuffer;
import static com.kestrin.vistaloom.FramingFixtures.filledBytes;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.nio.ByteBuffer;
import java.nio.ReadOnlyBufferException;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * readRgba of a framing: the region turned then mirrored, as OpenCV writes it, and its refusals.
 */
class FramedReadbackTest {
  private static final int FRAME = 1;
  private static final int ODD = 2;
  private static final int SMALL = 3;
  private static final int MISSING = 9;
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final int ODD_WIDTH = 321;
  private static final int ODD_HEIGHT = 241;

  private ImagePool pool;

  @BeforeEach
  void open() {
    pool = new ImagePool();
    pool.addNV21Frame(FRAME, TestScenes.texturedNV21(WIDTH, HEIGHT, 4), WIDTH, HEIGHT);
    FramingFixtures.Scene photo =
        FramingFixtures.crop("photograph", FramingFixtures.photo(), ODD_WIDTH, ODD_HEIGHT);
    pool.addBgrFrame(ODD, photo.bgr, ODD_WIDTH, ODD_HEIGHT);
  }

  @AfterEach
  void close() {
    pool.close();
  }

  // Crops of the 640x480 frame and of the 321x241 one: whole, odd, a single pixel, a single column
  // at the right edge, against the right and bottom edges; each at every rotation, mirrored or not.
  static Stream<Arguments> framings() {
    int[][] crops = {{FRAME, 0, 0, 0, 0}, {FRAME, 37, 23, 501, 401}, {FRAME, 0, 0, 1, 1},
        {FRAME, 639, 0, 1, 480}, {FRAME, 100, 60, 540, 420}, {ODD, 0, 0, 0, 0},
        {ODD, 3, 5, 317, 235}, {ODD, 160, 120, 161, 121}};
    List<Arguments> cases = new ArrayList<>();
    for (int[] c : crops) {
      for (int degrees : FramingFixtures.ROTATIONS) {
        for (boolean mirrored : new boolean[] {false, true}) {
          Framing framing = c[3] == 0 ? Framing.rotated(degrees).withMirror(mirrored)
                                      : Framing.of(c[1], c[2], c[3], c[4], degrees, mirrored);
          cases.add(Arguments.of(c[0], framing));
        }
      }
    }
    return cases.stream();
  }

  // Rows with padding after each, from a position past the buffer's start: the picture's bytes
  // where OpenCV's crop, rotate, flip and conversion put them, and every other byte as it was.
  @ParameterizedTest(name = "frame {0}, {1}")
  @MethodSource("framings")
  void theFramedPictureIsTheRegionTurnedThenMirroredAsOpenCvWritesIt(int index, Framing framing) {
    int width = pool.width(index);
    int height = pool.height(index);
    int x = framing.hasCrop() ? framing.cropX() : 0;
    int y = framing.hasCrop() ? framing.cropY() : 0;
    int cropWidth = framing.hasCrop() ? framing.cropWidth() : width;
    int cropHeight = framing.hasCrop() ? framing.cropHeight() : height;
    byte[] rgba = NativeTestSupport.framedRgba(pool.readColour(index), width, height, x, y,
        cropWidth, cropHeight, framing.rotationDegrees(), framing.isMirrored());
    int shownWidth = framing.shownWidth(width, height);
    int shownHeight = framing.shownHeight(width, height);
    assertEquals(4 * shownWidth * shownHeight, rgba.length);
    int stride = 4 * shownWidth + 12;
    int start = 5;
    byte[] expected = filledBytes(start + shownHeight * stride + 7);
    for (int row = 0; row < shownHeight; row++) {
      System.arraycopy(rgba, row * 4 * shownWidth, expected, start + row * stride, 4 * shownWidth);
    }

    for (boolean direct : new boolean[] {true, false}) {
      ByteBuffer dst = filledBuffer(direct, expected.length);
      dst.position(start);
      assertTrue(pool.readRgba(index, dst, stride, framing));
      assertArrayEquals(expected, contents(dst), "direct " + direct);
      assertEquals(start, dst.position());
      assertEquals(expected.length, dst.limit());
    }
  }

  @Test
  void theWholeFrameTurnedGivesTheBytesOfTheRotationForm() {
    for (int degrees : FramingFixtures.ROTATIONS) {
      int stride = 4 * (degrees % 180 == 0 ? WIDTH : HEIGHT) + 8;
      for (boolean direct : new boolean[] {true, false}) {
        ByteBuffer old = filledBuffer(direct, stride * WIDTH);
        ByteBuffer framed = filledBuffer(direct, stride * WIDTH);
        assertTrue(pool.readRgba(FRAME, old, stride, degrees));
        assertTrue(pool.readRgba(FRAME, framed, stride, Framing.rotated(degrees)));
        assertArrayEquals(contents(old), contents(framed), degrees + "°, direct " + direct);
      }
    }
  }

  @Test
  void aMissingFrameReadsAsFalseWhateverTheCropAndLeavesTheDestinationAlone() {
    ByteBuffer direct = filledBuffer(true, 64);
    ByteBuffer heap = filledBuffer(false, 64);
    assertFalse(pool.readRgba(MISSING, direct, 4, Framing.of(5000, 0, 1, 1, 90, true)));
    assertFalse(pool.readRgba(MISSING, heap, 0, Framing.WHOLE_FRAME));
    assertArrayEquals(filledBytes(64), contents(direct));
    assertArrayEquals(filledBytes(64), contents(heap));
  }

  /** One read the pool must refuse. */
  private interface Read {
    void run(ImagePool pool);
  }

  private static Arguments refused(
      String name, Class<? extends Exception> thrown, String message, ByteBuffer dst, Read read) {
    return Arguments.of(name, thrown, message, dst, read);
  }

  static Stream<Arguments> badArguments() {
    int room = 4 * WIDTH * HEIGHT;
    ByteBuffer direct = filledBuffer(true, room);
    ByteBuffer heap = filledBuffer(false, room);
    ByteBuffer readOnly = filledBuffer(false, room).asReadOnlyBuffer();
    ByteBuffer readOnlyDirect = filledBuffer(true, room).asReadOnlyBuffer();
    Framing turnedCrop = Framing.of(37, 23, 501, 401, 90, true);
    // The turned crop is 401x501: rows of 1604 bytes, the last without padding.
    int needed = 500 * 1610 + 1604;
    String inside = " does not lie inside the 640x480 frame";
    return Stream.of(
        refused("crop past the right edge", IllegalArgumentException.class,
            "Framing crop (x 600, y 0, 41x480)" + inside, direct,
            p -> p.readRgba(FRAME, direct, 4 * 41, Framing.of(600, 0, 41, 480, 0, false))),
        refused("crop past the bottom edge, mirrored", IllegalArgumentException.class,
            "Framing crop (x 0, y 479, 1x2)" + inside, heap,
            p -> p.readRgba(FRAME, heap, 8, Framing.of(0, 479, 1, 2, 270, true))),
        refused("crop whose end overflows an int", IllegalArgumentException.class,
            "Framing crop (x 1, y 2147483647, 1x2147483647)" + inside, heap,
            p
            -> p.readRgba(
                FRAME, heap, 4, Framing.of(1, Integer.MAX_VALUE, 1, Integer.MAX_VALUE, 0, false))),
        refused("row stride below the turned crop's width", IllegalArgumentException.class,
            "row stride must be at least 4 x 401 = 1604 bytes for the 401x501 image, got 1603",
            direct, p -> p.readRgba(FRAME, direct, 1603, turnedCrop)),
        refused("row stride of the crop unturned", IllegalArgumentException.class,
            "row stride must be at least 4 x 401 = 1604 bytes for the 401x501 image, got 0", heap,
            p -> p.readRgba(FRAME, heap, 0, turnedCrop)),
        refused("destination a byte short", IllegalArgumentException.class,
            "destination has room for " + (needed - 1) + " bytes, the 401x501 RGBA image with rows"
                + " 1610 bytes apart needs " + needed,
            direct, p -> p.readRgba(FRAME, direct.duplicate().limit(needed - 1), 1610, turnedCrop)),
        refused("heap destination a byte short from its position", IllegalArgumentException.class,
            "destination has room for " + (needed - 1) + " bytes", heap,
            p
            -> p.readRgba(FRAME, heap.duplicate().position(3).limit(needed + 2), 1610, turnedCrop)),
        refused("read-only heap buffer", ReadOnlyBufferException.class, null, readOnly,
            p -> p.readRgba(FRAME, readOnly, 4 * WIDTH, Framing.WHOLE_FRAME)),
        refused("read-only direct buffer", ReadOnlyBufferException.class, null, readOnlyDirect,
            p -> p.readRgba(FRAME, readOnlyDirect, 4 * WIDTH, turnedCrop)),
        refused("null framing", NullPointerException.class, "framing", heap,
            p -> p.readRgba(FRAME, heap, 4 * WIDTH, (Framing) null)),
        refused("null buffer", NullPointerException.class, "dst", null,
            p -> p.readRgba(FRAME, null, 4 * WIDTH, Framing.WHOLE_FRAME)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("badArguments")
  void badArgumentsThrowAndLeaveTheDestinationAlone(
      String name, Class<? extends Exception> thrown, String message, ByteBuffer dst, Read read) {
    byte[] before = dst == null ? null : contents(dst);

    Exception e = assertThrows(thrown, () -> read.run(pool));

    if (message != null) {
      assertTrue(e.getMessage() != null && e.getMessage().startsWith(message), e.getMessage());
    }
    if (dst != null) {
      assertArrayEquals(before, contents(dst));
      assertEquals(0, dst.position());
    }
  }

  @Test
  void framedReadsAllocateNoJavaMemory() {
    // A small frame: what a read allocates does not depend on the frame's size.
    pool.addNV21Frame(SMALL, TestScenes.texturedNV21(64, 48, 2), 64, 48);
    Framing framing = Framing.of(3, 5, 57, 41, 90, true);
    Framing mirrored = Framing.rotated(180).withMirror(true);
    ByteBuffer direct = ByteBuffer.allocateDirect(4 * 64 * 48 + 16);
    ByteBuffer heap = ByteBuffer.allocate(4 * 64 * 48 + 16);
    Allocations.assertNone(
        new String[] {"a turned crop into a direct buffer", "a turned crop into a heap buffer",
            "the mirrored frame into a direct buffer", "the mirrored frame into a heap buffer"},
        ()
            -> pool.readRgba(SMALL, direct, 4 * 41, framing),
        ()
            -> pool.readRgba(SMALL, heap, 4 * 41 + 4, framing),
        ()
            -> pool.readRgba(SMALL, direct, 4 * 64, mirrored),
        () -> pool.readRgba(SMALL, heap, 4 * 64, mirrored));
  }

  @Test
  void aSlicedHeapBufferIsWrittenFromItsArrayOffsetAroundItsPadding() {
    // A heap buffer sliced out of a larger array: the read starts at its array offset.
    byte[] array = filledBytes(7 + 3 * 100 + 1);
    ByteBuffer dst = ByteBuffer.wrap(array, 7, array.length - 7).slice();
    Framing framing = Framing.of(10, 20, 3, 24, 90, true);
    assertTrue(pool.readRgba(FRAME, dst, 100, framing));

    byte[] rgba = NativeTestSupport.framedRgba(
        pool.readColour(FRAME), WIDTH, HEIGHT, 10, 20, 3, 24, 90, true);
    for (int i = 0; i < array.length; i++) {
      int at = i - 7;
      boolean pixel = at >= 0 && at % 100 < 4 * 24 && at / 100 < 3;
      byte expected = pixel ? rgba[at / 100 * 96 + at % 100] : UNTOUCHED_BYTE;
      assertEquals(expected, array[i], "byte " + i);
    }
  }
}
