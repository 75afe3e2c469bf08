package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.OptionalDouble;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** LineOptions and CircleOptions as values: defaults, builders, equality, text and refusals. */
class DetectionOptionsTest {
  private static final double DEGREE = Math.PI / 180;

  @Test
  void lineDefaultsAreTheOverlaysValues() {
    LineOptions o = LineOptions.DEFAULTS;
    assertEquals(LineOptions.builder().build(), o);
    assertEquals(WorkingScale.HALF, o.scale());
    assertEquals(20, o.cannyLower());
    assertEquals(200, o.cannyUpper());
    assertEquals(3, o.cannyAperture());
    assertFalse(o.cannyL2());
    assertEquals(2, o.distanceResolution());
    assertEquals(DEGREE, o.angleResolution());
    assertEquals(80, o.votes());
    assertEquals(60, o.minLength());
    assertEquals(20, o.maxGap());
  }

  @Test
  void circleDefaultsAreTheOverlaysValues() {
    CircleOptions o = CircleOptions.DEFAULTS;
    assertEquals(CircleOptions.builder().build(), o);
    assertEquals(WorkingScale.HALF, o.scale());
    assertEquals(5, o.blurKernel());
    assertEquals(2, o.blurSigma());
    assertEquals(2, o.dp());
    assertEquals(OptionalDouble.empty(), o.minDistance());
    assertEquals(200, o.cannyUpper());
    assertEquals(100, o.votes());
    assertFalse(o.hasRadii());
  }

  // Each differs from the defaults in one option.
  static Stream<Arguments> lineVariants() {
    return Stream.of(Arguments.of("scale", LineOptions.builder().scale(WorkingScale.FULL)),
        Arguments.of("cannyLower", LineOptions.builder().cannyThresholds(21, 200)),
        Arguments.of("cannyUpper", LineOptions.builder().cannyThresholds(20, 150)),
        Arguments.of("cannyAperture", LineOptions.builder().cannyAperture(5)),
        Arguments.of("cannyL2", LineOptions.builder().cannyL2(true)),
        Arguments.of("distanceResolution", LineOptions.builder().distanceResolution(1.5)),
        Arguments.of("angleResolution", LineOptions.builder().angleResolution(2 * DEGREE)),
        Arguments.of("votes", LineOptions.builder().votes(81)),
        Arguments.of("minLength", LineOptions.builder().minLength(61)),
        Arguments.of("maxGap", LineOptions.builder().maxGap(0)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("lineVariants")
  void lineOptionsRoundTripThroughTheirBuilderAndDifferInTheOptionChanged(
      String option, LineOptions.Builder builder) {
    LineOptions o = builder.build();
    assertEquals(o, o.toBuilder().build());
    assertEquals(o.hashCode(), o.toBuilder().build().hashCode());
    assertNotEquals(LineOptions.DEFAULTS, o, option);
    assertNotEquals(o, LineOptions.DEFAULTS, option);
  }

  static Stream<Arguments> circleVariants() {
    return Stream.of(Arguments.of("scale", CircleOptions.builder().scale(WorkingScale.FULL)),
        Arguments.of("blurKernel", CircleOptions.builder().blur(7, 2)),
        Arguments.of("blurSigma", CircleOptions.builder().blur(5, 0)),
        Arguments.of("dp", CircleOptions.builder().dp(1)),
        Arguments.of("minDistance", CircleOptions.builder().minDistance(40)),
        Arguments.of("cannyUpper", CircleOptions.builder().cannyUpper(100)),
        Arguments.of("votes", CircleOptions.builder().votes(30.5)),
        Arguments.of("radii", CircleOptions.builder().radii(0, 50)));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("circleVariants")
  void circleOptionsRoundTripThroughTheirBuilderAndDifferInTheOptionChanged(
      String option, CircleOptions.Builder builder) {
    CircleOptions o = builder.build();
    assertEquals(o, o.toBuilder().build());
    assertEquals(o.hashCode(), o.toBuilder().build().hashCode());
    assertNotEquals(CircleOptions.DEFAULTS, o, option);
    assertNotEquals(o, CircleOptions.DEFAULTS, option);
  }

  @Test
  void circleRulesComeBackAfterGivenValues() {
    CircleOptions given = CircleOptions.builder().minDistance(40).radii(10, 50).build();
    assertEquals(OptionalDouble.of(40), given.minDistance());
    assertTrue(given.hasRadii());
    assertEquals(10, given.minRadius());
    assertEquals(50, given.maxRadius());
    assertEquals(
        CircleOptions.DEFAULTS, given.toBuilder().minDistanceByRule().radiiByRule().build());
    assertNotEquals(given, given.toBuilder().minDistance(41).build());
    assertNotEquals(given, given.toBuilder().radii(11, 50).build());
    assertNotEquals(given, given.toBuilder().radii(10, 51).build());
  }

  @Test
  void textNamesEveryOptionAndItsValue() {
    LineOptions lines = LineOptions.builder()
                            .scale(WorkingScale.FULL)
                            .cannyThresholds(15, 150)
                            .cannyAperture(5)
                            .cannyL2(true)
                            .distanceResolution(1.5)
                            .angleResolution(Math.PI / 90)
                            .votes(40)
                            .minLength(25)
                            .maxGap(3)
                            .build();
    assertEquals("LineOptions{scale=FULL, canny=15.0/150.0, cannyAperture=5, cannyL2=true,"
            + " distanceResolution=1.5 px, angleResolution=" + Math.PI / 90 + " rad ("
            + Math.toDegrees(Math.PI / 90) + "°), votes=40, minLength=25.0 px, maxGap=3.0 px}",
        lines.toString());

    CircleOptions circles = CircleOptions.builder()
                                .scale(WorkingScale.FULL)
                                .blur(7, 1.5)
                                .dp(1)
                                .minDistance(40)
                                .cannyUpper(120)
                                .votes(30)
                                .radii(10, 55.5)
                                .build();
    assertEquals("CircleOptions{scale=FULL, blur=7x7 sigma 1.5, dp=1.0, minDistance=40.0 px,"
            + " cannyUpper=120.0, votes=30.0, radii=10.0 to 55.5 px}",
        circles.toString());
    assertEquals("CircleOptions{scale=HALF, blur=5x5 sigma 2.0, dp=2.0,"
            + " minDistance=height/8 of the copy, cannyUpper=200.0, votes=100.0,"
            + " radii=width/25 to width/6 of the copy}",
        CircleOptions.DEFAULTS.toString());
  }

  @Test
  void aNullScaleIsRefused() {
    assertThrows(NullPointerException.class, () -> LineOptions.builder().scale(null));
    assertThrows(NullPointerException.class, () -> CircleOptions.builder().scale(null));
  }

  // The ends of every range are inside it.
  static Stream<Arguments> boundaries() {
    return Stream
        .<Supplier<Object>>of(()
                                  -> LineOptions.builder().cannyThresholds(0, 0).build(),
            ()
                -> LineOptions.builder().cannyAperture(7).build(),
            ()
                -> LineOptions.builder().distanceResolution(0.5).build(),
            ()
                -> LineOptions.builder().distanceResolution(1000).build(),
            ()
                -> LineOptions.builder().angleResolution(Math.PI / 720).build(),
            ()
                -> LineOptions.builder().angleResolution(Math.PI).build(),
            ()
                -> LineOptions.builder().votes(1).build(),
            ()
                -> LineOptions.builder().minLength(0).maxGap(1e6).build(),
            ()
                -> LineOptions.builder().minLength(1e6).maxGap(0).build(),
            ()
                -> CircleOptions.builder().blur(1, 0).build(),
            ()
                -> CircleOptions.builder().blur(99, 0).build(),
            ()
                -> CircleOptions.builder().dp(1).build(),
            ()
                -> CircleOptions.builder().dp(100).build(),
            ()
                -> CircleOptions.builder().minDistance(1e6).build(),
            ()
                -> CircleOptions.builder().minDistance(1e-9).build(),
            ()
                -> CircleOptions.builder().radii(0, 1e6).build(),
            () -> CircleOptions.builder().radii(5, 5).build())
        .map(Arguments::of);
  }

  @ParameterizedTest
  @MethodSource("boundaries")
  void theEndsOfEachRangeAreAccepted(Supplier<Object> build) {
    build.get();
  }

  private static Arguments refused(String message, Supplier<Object> build) {
    return Arguments.of(message, build);
  }

  private static final double NAN = Double.NaN;
  private static final double INF = Double.POSITIVE_INFINITY;

  static Stream<Arguments> refusals() {
    return Stream.of(refused("LineOptions.cannyLower must be a finite number >= 0, got -1",
                         () -> LineOptions.builder().cannyThresholds(-1, 200).build()),
        refused("LineOptions.cannyUpper must be a finite number >= 0, got NaN",
            () -> LineOptions.builder().cannyThresholds(20, NAN).build()),
        refused("LineOptions.cannyUpper must be a finite number >= 0, got Infinity",
            () -> LineOptions.builder().cannyThresholds(20, INF).build()),
        refused("LineOptions.cannyAperture must be 3, 5 or 7, got 4",
            () -> LineOptions.builder().cannyAperture(4).build()),
        refused("LineOptions.cannyAperture must be 3, 5 or 7, got 1",
            () -> LineOptions.builder().cannyAperture(1).build()),
        refused("LineOptions.cannyAperture must be 3, 5 or 7, got 9",
            () -> LineOptions.builder().cannyAperture(9).build()),
        refused("LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got NaN",
            () -> LineOptions.builder().distanceResolution(NAN).build()),
        refused("LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got 0",
            () -> LineOptions.builder().distanceResolution(0).build()),
        refused("LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got 0.49",
            () -> LineOptions.builder().distanceResolution(0.49).build()),
        refused("LineOptions.distanceResolution must be from 0.5 to 1000 shown pixels, got 1000.5",
            () -> LineOptions.builder().distanceResolution(1000.5).build()),
        refused("LineOptions.angleResolution must be from 0.00436332313 to 3.141592654 radians,"
                + " got 0",
            () -> LineOptions.builder().angleResolution(0).build()),
        refused("LineOptions.angleResolution must be from 0.00436332313 to 3.141592654 radians,"
                + " got -Infinity",
            () -> LineOptions.builder().angleResolution(-INF).build()),
        refused("LineOptions.votes must be at least 1, got 0",
            () -> LineOptions.builder().votes(0).build()),
        refused("LineOptions.votes must be at least 1, got -80",
            () -> LineOptions.builder().votes(-80).build()),
        refused("LineOptions.minLength must be from 0 to 1000000 shown pixels, got -1",
            () -> LineOptions.builder().minLength(-1).build()),
        refused("LineOptions.minLength must be from 0 to 1000000 shown pixels, got 1000001",
            () -> LineOptions.builder().minLength(1e6 + 1).build()),
        refused("LineOptions.maxGap must be from 0 to 1000000 shown pixels, got Infinity",
            () -> LineOptions.builder().maxGap(INF).build()),
        refused("LineOptions.maxGap must be from 0 to 1000000 shown pixels, got NaN",
            () -> LineOptions.builder().maxGap(NAN).build()),
        refused("CircleOptions.blurKernel must be odd, from 1 to 99, got 4",
            () -> CircleOptions.builder().blur(4, 2).build()),
        refused("CircleOptions.blurKernel must be odd, from 1 to 99, got 101",
            () -> CircleOptions.builder().blur(101, 2).build()),
        refused("CircleOptions.blurKernel must be odd, from 1 to 99, got 0",
            () -> CircleOptions.builder().blur(0, 2).build()),
        refused("CircleOptions.blurKernel must be odd, from 1 to 99, got -3",
            () -> CircleOptions.builder().blur(-3, 2).build()),
        refused("CircleOptions.blurSigma must be a finite number >= 0, got NaN",
            () -> CircleOptions.builder().blur(5, NAN).build()),
        refused("CircleOptions.blurSigma must be a finite number >= 0, got -0.5",
            () -> CircleOptions.builder().blur(5, -0.5).build()),
        refused("CircleOptions.blurSigma must be a finite number >= 0, got Infinity",
            () -> CircleOptions.builder().blur(5, INF).build()),
        refused("CircleOptions.dp must be from 1 to 100, got 0.5",
            () -> CircleOptions.builder().dp(0.5).build()),
        refused("CircleOptions.dp must be from 1 to 100, got NaN",
            () -> CircleOptions.builder().dp(NAN).build()),
        refused("CircleOptions.dp must be from 1 to 100, got 101",
            () -> CircleOptions.builder().dp(101).build()),
        refused("CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels, got 0",
            () -> CircleOptions.builder().minDistance(0).build()),
        refused("CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels,"
                + " got -Infinity",
            () -> CircleOptions.builder().minDistance(-INF).build()),
        refused("CircleOptions.minDistance must be above 0 and at most 1000000 shown pixels,"
                + " got NaN",
            () -> CircleOptions.builder().minDistance(NAN).build()),
        refused("CircleOptions.cannyUpper must be a finite number above 0, got 0",
            () -> CircleOptions.builder().cannyUpper(0).build()),
        refused("CircleOptions.cannyUpper must be a finite number above 0, got NaN",
            () -> CircleOptions.builder().cannyUpper(NAN).build()),
        refused("CircleOptions.votes must be a finite number above 0, got Infinity",
            () -> CircleOptions.builder().votes(INF).build()),
        refused("CircleOptions.votes must be a finite number above 0, got -1",
            () -> CircleOptions.builder().votes(-1).build()),
        refused("CircleOptions.minRadius must be from 0 to 1000000 shown pixels, got -1",
            () -> CircleOptions.builder().radii(-1, 10).build()),
        refused("CircleOptions.minRadius must be from 0 to 1000000 shown pixels, got NaN",
            () -> CircleOptions.builder().radii(NAN, 10).build()),
        refused("CircleOptions.maxRadius must be above 0 and at most 1000000 shown pixels, got 0",
            () -> CircleOptions.builder().radii(0, 0).build()),
        refused("CircleOptions.maxRadius must be above 0 and at most 1000000 shown pixels,"
                + " got Infinity",
            () -> CircleOptions.builder().radii(0, INF).build()),
        refused("CircleOptions.minRadius must be at most maxRadius (20), got 30",
            () -> CircleOptions.builder().radii(30, 20).build()));
  }

  @ParameterizedTest(name = "{0}")
  @MethodSource("refusals")
  void eachFaultIsRefusedNamingTheOptionAndTheValue(String message, Supplier<Object> build) {
    IllegalArgumentException e = assertThrows(IllegalArgumentException.class, build::get);
    assertEquals(message, e.getMessage());
  }
}
