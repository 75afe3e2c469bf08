package com.kestrin.vistaloom.demo;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.ViewMapping.ScaleType;
import com.kestrin.vistaloom.WorkingScale;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

class OptionsTest {
  private static LineOptions.Builder lines() {
    return LineOptions.builder();
  }

  private static CircleOptions.Builder circles() {
    return CircleOptions.builder();
  }

  private static PhoneView phone(int width, int height, ScaleType scaleType, boolean front) {
    return new PhoneView(width, height, scaleType, front);
  }

  /**
   * A command line and what it sets: a Framing, LineOptions, CircleOptions or PhoneView; all else
   * default.
   */
  static Stream<Arguments> flags() {
    return Stream.of(Arguments.of("", Framing.WHOLE_FRAME),
        Arguments.of("--crop 10,20,300,200", Framing.of(10, 20, 300, 200, 0, false)),
        // The crop and the turn combine whichever comes first.
        Arguments.of("--crop 1,3,5,7 --rotate 90 --mirror", Framing.of(1, 3, 5, 7, 90, true)),
        Arguments.of("--mirror --rotate 270", Framing.rotated(270).withMirror(true)),
        Arguments.of("--line-scale full", lines().scale(WorkingScale.FULL).build()),
        Arguments.of("--line-scale half", LineOptions.DEFAULTS),
        Arguments.of("--line-canny 10,100", lines().cannyThresholds(10, 100).build()),
        Arguments.of("--line-canny-aperture 5", lines().cannyAperture(5).build()),
        Arguments.of("--line-canny-l2", lines().cannyL2(true).build()),
        Arguments.of("--line-distance-resolution 1.5", lines().distanceResolution(1.5).build()),
        Arguments.of("--line-angle-resolution 0.5", lines().angleResolution(Math.PI / 360).build()),
        Arguments.of("--line-votes=40", lines().votes(40).build()),
        Arguments.of("--line-min-length 25.5", lines().minLength(25.5).build()),
        Arguments.of("--line-max-gap 0", lines().maxGap(0).build()),
        Arguments.of("--line-votes 40 --line-max-gap 3", lines().votes(40).maxGap(3).build()),
        Arguments.of("--circle-scale full", circles().scale(WorkingScale.FULL).build()),
        Arguments.of("--circle-blur 9,3", circles().blur(9, 3).build()),
        Arguments.of("--circle-dp 1.5", circles().dp(1.5).build()),
        Arguments.of("--circle-min-distance 120", circles().minDistance(120).build()),
        Arguments.of("--circle-canny 60", circles().cannyUpper(60).build()),
        Arguments.of("--circle-votes 30.5", circles().votes(30.5).build()),
        Arguments.of("--circle-radii 90,210", circles().radii(90, 210).build()),
        Arguments.of("--circle-radii 0,1e3", circles().radii(0, 1000).build()),
        // The phone: a portrait 1080x2340 back camera with FILL_CENTER unless told otherwise.
        Arguments.of("--view 720x1600", phone(720, 1600, ScaleType.FILL_CENTER, false)),
        Arguments.of("--view=2400X1080", phone(2400, 1080, ScaleType.FILL_CENTER, false)),
        Arguments.of("--scale-type fit-center", phone(1080, 2340, ScaleType.FIT_CENTER, false)),
        Arguments.of("--scale-type FILL_START", phone(1080, 2340, ScaleType.FILL_START, false)),
        Arguments.of("--front", phone(1080, 2340, ScaleType.FILL_CENTER, true)),
        Arguments.of(
            "--front --view 1x1 --scale-type Fit_End", phone(1, 1, ScaleType.FIT_END, true)),
        // The front camera's mirror and the framing's are two things: neither sets the other.
        Arguments.of("--mirror", Framing.WHOLE_FRAME.withMirror(true)));
  }

  @ParameterizedTest
  @MethodSource("flags")
  void eachFlagSetsItsOwnValueAndNoOther(String args, Object expected) throws UsageException {
    Options options = Options.parse(args.isEmpty() ? new String[0] : args.split(" "));
    Object framing = expected instanceof Framing ? expected : Framing.WHOLE_FRAME;
    Object lines = expected instanceof LineOptions ? expected : LineOptions.DEFAULTS;
    Object circles = expected instanceof CircleOptions ? expected : CircleOptions.DEFAULTS;
    Object phone = expected instanceof PhoneView ? expected : PhoneView.DEFAULT;
    assertEquals(framing, options.framing);
    assertEquals(lines, options.lineOptions);
    assertEquals(circles, options.circleOptions);
    assertEquals(phone, options.phone);
  }

  /**
   * A command line and the framing it gives a 640x480 frame: with --crop view, the centred crop
   * whose turned shape is the view's, worked out by hand (a 1080x2340 view is 0.4615 as wide as
   * high; turned by 90 the crop must be 2.1667 as wide as high).
   */
  static Stream<Arguments> framesCroppedToTheView() {
    return Stream.of(Arguments.of("--crop view", Framing.of(209, 0, 222, 480, 0, false)),
        Arguments.of("--crop view --rotate 90", Framing.of(0, 92, 640, 295, 90, false)),
        Arguments.of(
            "--rotate 180 --crop view --view 2340x1080", Framing.of(0, 92, 640, 295, 180, false)),
        Arguments.of("--crop view --view 1000x1000 --rotate 270 --mirror",
            Framing.of(80, 0, 480, 480, 270, true)),
        Arguments.of(
            "--view 480x640 --crop view --rotate 90", Framing.of(0, 0, 640, 480, 90, false)),
        // The last --crop counts; a rectangle is the same for every frame.
        Arguments.of("--crop 1,2,3,4 --crop view", Framing.of(209, 0, 222, 480, 0, false)),
        Arguments.of("--crop view --crop 1,2,3,4", Framing.of(1, 2, 3, 4, 0, false)),
        Arguments.of("--rotate 90 --front", Framing.rotated(90)));
  }

  @ParameterizedTest
  @MethodSource("framesCroppedToTheView")
  void cropViewFitsEachFrameToTheViewsShape(String args, Framing expected) throws UsageException {
    assertEquals(expected, Options.parse(args.split(" ")).framingFor(640, 480));
  }

  @ParameterizedTest
  @CsvSource({"'', 640", "--phone-size 320, 320", "--phone-size=16, 16"})
  void thePhonePanelsSizeIsItsLongerSide(String args, int expected) throws UsageException {
    assertEquals(
        expected, Options.parse(args.isEmpty() ? new String[0] : args.split(" ")).phoneSize);
  }

  /** A command line and the message it is refused with: the demo's own, or the library's. */
  static Stream<Arguments> refusals() {
    return Stream.of(Arguments.of("--crop 1,2,3", "--crop needs x,y,width,height, got '1,2,3'"),
        Arguments.of("--crop 0,0,a,5", "--crop needs a whole number, got 'a'"),
        Arguments.of("--crop -1,0,10,10",
            "--crop -1,0,10,10: Framing crop must have x, y >= 0 and width, height >= 1, got"
                + " (x -1, y 0, 10x10)"),
        Arguments.of("--mirror=yes", "--mirror takes no value, got '--mirror=yes'"),
        Arguments.of("--line-scale quarter", "--line-scale needs half or full, got 'quarter'"),
        Arguments.of("--line-canny 20", "--line-canny needs lower,upper, got '20'"),
        Arguments.of("--line-canny -1,200",
            "--line-canny -1,200: LineOptions.cannyLower must be a finite number >= 0, got -1"),
        Arguments.of("--line-canny-aperture 4",
            "--line-canny-aperture 4: LineOptions.cannyAperture must be 3, 5 or 7, got 4"),
        Arguments.of("--line-distance-resolution 0.25",
            "--line-distance-resolution 0.25: LineOptions.distanceResolution must be from 0.5 to"
                + " 1000 shown pixels, got 0.25"),
        // Degrees on the command line, radians in the library's words.
        Arguments.of("--line-angle-resolution 0.1",
            "--line-angle-resolution 0.1: LineOptions.angleResolution must be from 0.00436332313"
                + " to 3.141592654 radians, got 0.001745329252"),
        Arguments.of(
            "--line-votes 0", "--line-votes 0: LineOptions.votes must be at least 1, got 0"),
        Arguments.of("--line-votes 1.5", "--line-votes needs a whole number, got '1.5'"),
        Arguments.of("--line-min-length NaN",
            "--line-min-length NaN: LineOptions.minLength must be from 0 to 1000000 shown pixels,"
                + " got NaN"),
        Arguments.of("--line-max-gap 0x10", "--line-max-gap needs a number, got '0x10'"),
        Arguments.of("--circle-blur 4,2",
            "--circle-blur 4,2: CircleOptions.blurKernel must be odd, from 1 to 99, got 4"),
        Arguments.of("--circle-blur 5", "--circle-blur needs kernel,sigma, got '5'"),
        Arguments.of(
            "--circle-dp 0.5", "--circle-dp 0.5: CircleOptions.dp must be from 1 to 100, got 0.5"),
        Arguments.of("--circle-min-distance 0",
            "--circle-min-distance 0: CircleOptions.minDistance must be above 0 and at most 1000000"
                + " shown pixels, got 0"),
        Arguments.of("--circle-canny 0",
            "--circle-canny 0: CircleOptions.cannyUpper must be a finite number above 0, got 0"),
        Arguments.of("--circle-votes Infinity",
            "--circle-votes Infinity: CircleOptions.votes must be a finite number above 0, got"
                + " Infinity"),
        Arguments.of("--circle-radii 50,40",
            "--circle-radii 50,40: CircleOptions.minRadius must be at most maxRadius (40), got 50"),
        Arguments.of("--circle-radii x,40", "--circle-radii needs a number, got 'x'"),
        // The first bad flag is named, not a later good one.
        Arguments.of("--line-votes 0 --line-max-gap 3",
            "--line-votes 0: LineOptions.votes must be at least 1, got 0"),
        Arguments.of("--circle-votes 5 --circle-canny", "--circle-canny needs a value"),
        Arguments.of(
            "--view 1080", "--view needs WIDTHxHEIGHT, whole numbers of at least 1, got '1080'"),
        Arguments.of("--view 0x2340",
            "--view needs WIDTHxHEIGHT, whole numbers of at least 1, got '0x2340'"),
        Arguments.of("--view 1080x2340x1",
            "--view needs WIDTHxHEIGHT, whole numbers of at least 1, got '1080x2340x1'"),
        Arguments.of("--view", "--view needs a value"),
        Arguments.of("--scale-type stretch",
            "--scale-type needs FILL_START, FILL_CENTER, FILL_END, FIT_START, FIT_CENTER or"
                + " FIT_END, got 'stretch'"),
        Arguments.of("--front=yes", "--front takes no value, got '--front=yes'"),
        Arguments.of("--phone-size 15",
            "--phone-size needs a whole number of pixels, at least 16, got '15'"),
        Arguments.of("--phone-size 1e3",
            "--phone-size needs a whole number of pixels, at least 16, got '1e3'"));
  }

  @ParameterizedTest
  @MethodSource("refusals")
  void aBadValueIsRefusedWithItsMessage(String args, String message) {
    UsageException e =
        assertThrows(UsageException.class, () -> Options.parse(args.split(" ")), args);
    assertEquals(message, e.getMessage());
  }
}
