package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ViewMapping.ScaleType;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class LabelsTest {
  /** A frame's size, a framing, and the label of the picture that framing shows. */
  static Stream<Arguments> shownPictures() {
    return Stream.of(Arguments.of(600, 400, Framing.WHOLE_FRAME, "frame 600×400, shown as 600×400"),
        // A quarter turn swaps the sides: the label names the picture's size, not the frame's.
        Arguments.of(600, 400, Framing.rotated(90), "frame 600×400, shown turned 90° as 400×600"),
        Arguments.of(600, 400, Framing.rotated(180), "frame 600×400, shown turned 180° as 600×400"),
        Arguments.of(600, 400, Framing.rotated(270).withMirror(true),
            "frame 600×400, shown turned 270° and mirrored as 400×600"),
        Arguments.of(600, 400, Framing.WHOLE_FRAME.withMirror(true),
            "frame 600×400, shown mirrored as 600×400"),
        Arguments.of(640, 480, Framing.of(16, 8, 600, 440, 90, true),
            "frame 640×480, crop 600×440 at 16,8, shown turned 90° and mirrored as 440×600"),
        Arguments.of(640, 480, Framing.of(1, 3, 5, 7, 0, false),
            "frame 640×480, crop 5×7 at 1,3, shown as 5×7"));
  }

  @ParameterizedTest
  @MethodSource("shownPictures")
  void theShownPictureIsNamedBySizeCropTurnAndMirror(
      int width, int height, Framing framing, String expected) {
    assertEquals(expected, Labels.shown(width, height, framing));
  }

  /** A phone, whether the framing is mirrored, and the phone panel's label. */
  static Stream<Arguments> phones() {
    PhoneView front = PhoneView.DEFAULT.withFront(true);
    return Stream.of(
        Arguments.of(PhoneView.DEFAULT, false, "phone view 1080×2340, FILL_CENTER, back camera"),
        Arguments.of(front, false,
            "phone view 1080×2340, FILL_CENTER, front camera, mirrored by"
                + " the view"),
        Arguments.of(front, true,
            "phone view 1080×2340, FILL_CENTER, front camera, mirrored by the framing"),
        Arguments.of(new PhoneView(720, 1600, ScaleType.FIT_START, false), true,
            "phone view 720×1600, FIT_START, back camera, the framing's mirror undone by the"
                + " view"));
  }

  @ParameterizedTest
  @MethodSource("phones")
  void thePhoneIsNamedByViewScaleTypeCameraAndMirror(
      PhoneView view, boolean framingMirrored, String expected) {
    assertEquals(expected, Labels.phone(view, framingMirrored));
  }
}
