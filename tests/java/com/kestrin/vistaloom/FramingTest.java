package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** Framing as a value: its parts, equality, text, the shown size, and what it refuses. */
class FramingTest {
  private static final Framing CROP = Framing.of(3, 4, 50, 60, 90, true);

  @Test
  void partsAreWhatWasGivenAndEachWitherChangesOnlyItsOwn() {
    assertEquals(3, CROP.cropX());
    assertEquals(4, CROP.cropY());
    assertEquals(50, CROP.cropWidth());
    assertEquals(60, CROP.cropHeight());
    assertEquals(90, CROP.rotationDegrees());
    assertTrue(CROP.isMirrored());
    assertTrue(CROP.hasCrop());

    assertEquals(Framing.of(7, 8, 9, 10, 90, true), CROP.withCrop(7, 8, 9, 10));
    assertEquals(Framing.of(3, 4, 50, 60, 270, true), CROP.withRotation(270));
    assertEquals(Framing.of(3, 4, 50, 60, 90, false), CROP.withMirror(false));
    Framing whole = CROP.withWholeFrame();
    assertFalse(whole.hasCrop());
    assertEquals(Framing.rotated(90).withMirror(true), whole);
    assertEquals(Framing.of(3, 4, 50, 60, 90, true), CROP, "withers leave the original alone");
  }

  @Test
  void theWholeFrameAtEachRotationIsOneValue() {
    assertSame(Framing.WHOLE_FRAME, Framing.rotated(0));
    assertFalse(Framing.WHOLE_FRAME.hasCrop());
    assertFalse(Framing.WHOLE_FRAME.isMirrored());
    for (int degrees : FramingFixtures.ROTATIONS) {
      Framing turned = Framing.rotated(degrees);
      assertEquals(degrees, turned.rotationDegrees());
      assertEquals(Framing.WHOLE_FRAME.withRotation(degrees), turned);
      assertFalse(turned.hasCrop());
    }
  }

  static Stream<Arguments> differentFramings() {
    return Stream.of(Arguments.of("x", Framing.of(2, 4, 50, 60, 90, true)),
        Arguments.of("y", Framing.of(3, 5, 50, 60, 90, true)),
        Arguments.of("width", Framing.of(3, 4, 51, 60, 90, true)),
        Arguments.of("height", Framing.of(3, 4, 50, 61, 90, true)),
        Arguments.of("rotation", Framing.of(3, 4, 50, 60, 180, true)),
        Arguments.of("mirror", Framing.of(3, 4, 50, 60, 90, false)),
        Arguments.of("whole frame", CROP.withWholeFrame()));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("differentFramings")
  void framingsThatDifferInOnePartAreUnequal(String part, Framing other) {
    assertNotEquals(CROP, other);
    assertNotEquals(other, CROP);
  }

  @Test
  void equalFramingsHaveEqualHashCodes() {
    Framing same = Framing.of(3, 4, 50, 60, 90, true);
    assertEquals(CROP, same);
    assertEquals(CROP.hashCode(), same.hashCode());
    assertNotEquals(CROP, null);
    assertNotEquals(CROP, "Framing");
  }

  static Stream<Arguments> texts() {
    return Stream.of(Arguments.of(CROP, "Framing{crop (3, 4) 50x60, turned 90°, mirrored}"),
        Arguments.of(Framing.WHOLE_FRAME, "Framing{whole frame, turned 0°}"),
        Arguments.of(
            Framing.rotated(270).withMirror(true), "Framing{whole frame, turned 270°, mirrored}"),
        Arguments.of(Framing.of(0, 0, 1, 1, 180, false), "Framing{crop (0, 0) 1x1, turned 180°}"));
  }

  @ParameterizedTest(name = "{1}")
  @MethodSource("texts")
  void textNamesEveryPart(Framing framing, String text) {
    assertEquals(text, framing.toString());
  }

  // A quarter turn swaps the region's sides; the mirror keeps them.
  static Stream<Arguments> shownSizes() {
    return Stream.of(Arguments.of(Framing.WHOLE_FRAME, 640, 480),
        Arguments.of(Framing.rotated(90), 480, 640), Arguments.of(Framing.rotated(180), 640, 480),
        Arguments.of(Framing.rotated(270).withMirror(true), 480, 640),
        Arguments.of(Framing.of(5, 7, 33, 17, 0, true), 33, 17),
        Arguments.of(Framing.of(5, 7, 33, 17, 90, false), 17, 33),
        Arguments.of(Framing.of(5, 7, 33, 17, 270, true), 17, 33));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("shownSizes")
  void shownSizeOfA640x480Frame(Framing framing, int width, int height) {
    assertEquals(width, framing.shownWidth(640, 480));
    assertEquals(height, framing.shownHeight(640, 480));
  }

  private static Arguments refused(String name, String message, Supplier<Framing> make) {
    return Arguments.of(name, message, make);
  }

  private static final String ROTATION = "rotation must be 0, 90, 180 or 270 degrees, got ";
  private static final String CROP_RULE =
      "Framing crop must have x, y >= 0 and width, height >= 1, got ";

  static Stream<Arguments> refusals() {
    return Stream.of(refused("rotation 45", ROTATION + "45", () -> Framing.rotated(45)),
        refused("rotation -90", ROTATION + "-90", () -> Framing.rotated(-90)),
        refused("rotation 360", ROTATION + "360", () -> Framing.of(0, 0, 1, 1, 360, false)),
        refused("rotation 45 on a crop", ROTATION + "45", () -> CROP.withRotation(45)),
        refused("rotation 45 on the whole frame", ROTATION + "45",
            () -> Framing.WHOLE_FRAME.withRotation(45)),
        refused("negative x", CROP_RULE + "(x -1, y 0, 10x10)",
            () -> Framing.of(-1, 0, 10, 10, 0, false)),
        refused("negative y", CROP_RULE + "(x 0, y -5, 10x10)",
            () -> Framing.of(0, -5, 10, 10, 90, false)),
        refused(
            "zero width", CROP_RULE + "(x 0, y 0, 0x10)", () -> Framing.of(0, 0, 0, 10, 0, false)),
        refused(
            "zero height", CROP_RULE + "(x 2, y 3, 10x0)", () -> Framing.of(2, 3, 10, 0, 0, true)),
        refused("negative width", CROP_RULE + "(x 0, y 0, -4x10)",
            () -> Framing.of(0, 0, -4, 10, 0, false)),
        refused("a crop of all zeros is no crop", CROP_RULE + "(x 0, y 0, 0x0)",
            () -> Framing.of(0, 0, 0, 0, 0, false)),
        refused("withCrop empty", CROP_RULE + "(x 1, y 1, 0x0)", () -> CROP.withCrop(1, 1, 0, 0)),
        refused(
            "withCrop negative", CROP_RULE + "(x -3, y 1, 5x5)", () -> CROP.withCrop(-3, 1, 5, 5)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("refusals")
  void badPartsAreRefusedByName(String name, String message, Supplier<Framing> make) {
    IllegalArgumentException e = assertThrows(IllegalArgumentException.class, make::get);
    assertEquals(message, e.getMessage());
  }
}
