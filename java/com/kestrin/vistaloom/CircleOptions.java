package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.util.Arrays;
import java.util.Objects;
import java.util.OptionalDouble;
import org.jetbrains.annotations.NotNull;
import org.jetbrains.annotations.Nullable;

/**
 * What {@link Processor#findCircles(int, ImagePool, Framing, CircleOptions, java.nio.FloatBuffer)
 * findCircles} looks for: a Gaussian blur of the working copy, then OpenCV's gradient Hough
 * transform ({@code HoughCircles} with {@code HOUGH_GRADIENT}) on it. {@link #DEFAULTS} are the
 * values of the circle overlay, {@link Processor#DETECT_HOUGH_CIRCLES}.
 *
 * <p>The minimum centre distance and the radius window are in the pixels of the shown picture
 * ({@link Framing}); the library divides them by the working scale's factor, so they mean the
 * same at either scale. Left unset, each follows the overlay's rule instead, which depends on the
 * working copy's size: centres an eighth of its height apart, radii from a 25th to a 6th of its
 * width. The rule follows the stored frame's width, so a portrait and a landscape buffer of one
 * scene search different circles; {@link Builder#radii} and {@link Builder#minDistance} make them
 * search the same. The blur's kernel and sigma are in the working copy's pixels; dp, Canny's
 * threshold and the votes are OpenCV's own.
 *
 * <p>Immutable; made with {@link #builder()} or {@link #toBuilder()}. Every value is checked when
 * {@link Builder#build()} runs, and refused with an {@link IllegalArgumentException} that names the
 * option, its range and the value. Java 8 compatible.
 */
public final class CircleOptions {
  /**
   * The circle overlay's values: half scale; a 5x5 blur of sigma 2; dp 2; centres an eighth of
   * the copy's height apart; Canny's upper threshold 200; 100 votes; radii from a 25th to a 6th
   * of the copy's width.
   */
  public static final @NotNull CircleOptions DEFAULTS = new CircleOptions(new Builder());

  private final WorkingScale scale;
  private final int blurKernel;
  private final double blurSigma;
  private final double dp;
  private final boolean hasMinDistance;
  private final double minDistance;
  private final double cannyUpper;
  private final double votes;
  private final boolean hasRadii;
  private final double minRadius;
  private final double maxRadius;

  private CircleOptions(Builder b) {
    scale = b.scale;
    blurKernel = b.blurKernel;
    blurSigma = b.blurSigma;
    dp = b.dp;
    hasMinDistance = b.hasMinDistance;
    minDistance = b.minDistance;
    cannyUpper = b.cannyUpper;
    votes = b.votes;
    hasRadii = b.hasRadii;
    minRadius = b.minRadius;
    maxRadius = b.maxRadius;
  }

  /** A builder that starts from {@link #DEFAULTS}. */
  public static @NotNull Builder builder() {
    return new Builder();
  }

  /** A builder that starts from these options. */
  public @NotNull Builder toBuilder() {
    Builder b = new Builder();
    b.scale = scale;
    b.blurKernel = blurKernel;
    b.blurSigma = blurSigma;
    b.dp = dp;
    b.hasMinDistance = hasMinDistance;
    b.minDistance = minDistance;
    b.cannyUpper = cannyUpper;
    b.votes = votes;
    b.hasRadii = hasRadii;
    b.minRadius = minRadius;
    b.maxRadius = maxRadius;
    return b;
  }

  public @NotNull WorkingScale scale() {
    return scale;
  }

  /** In the working copy's pixels. */
  public int blurKernel() {
    return blurKernel;
  }

  /** In the working copy's pixels. */
  public double blurSigma() {
    return blurSigma;
  }

  public double dp() {
    return dp;
  }

  /** In shown pixels, or empty for the rule (an eighth of the working copy's height). */
  public @NotNull OptionalDouble minDistance() {
    return hasMinDistance ? OptionalDouble.of(minDistance) : OptionalDouble.empty();
  }

  /**
   * Whether a minimum distance is given, and its value (0 without one), as the raw calls take it.
   */
  boolean hasMinDistance() {
    return hasMinDistance;
  }

  double minDistanceValue() {
    return minDistance;
  }

  public double cannyUpper() {
    return cannyUpper;
  }

  public double votes() {
    return votes;
  }

  /** Whether the radius window is given; without it the rule holds (see the class comment). */
  public boolean hasRadii() {
    return hasRadii;
  }

  /** In shown pixels; 0 without a window. */
  public double minRadius() {
    return minRadius;
  }

  /** In shown pixels; 0 without a window. */
  public double maxRadius() {
    return maxRadius;
  }

  @Override
  public boolean equals(@Nullable Object other) {
    if (!(other instanceof CircleOptions)) {
      return false;
    }
    CircleOptions that = (CircleOptions) other;
    return scale == that.scale && blurKernel == that.blurKernel
        && Double.compare(blurSigma, that.blurSigma) == 0 && Double.compare(dp, that.dp) == 0
        && hasMinDistance == that.hasMinDistance
        && Double.compare(minDistance, that.minDistance) == 0
        && Double.compare(cannyUpper, that.cannyUpper) == 0
        && Double.compare(votes, that.votes) == 0 && hasRadii == that.hasRadii
        && Double.compare(minRadius, that.minRadius) == 0
        && Double.compare(maxRadius, that.maxRadius) == 0;
  }

  @Override
  public int hashCode() {
    return Arrays.hashCode(new Object[] {scale, blurKernel, blurSigma, dp, hasMinDistance,
        minDistance, cannyUpper, votes, hasRadii, minRadius, maxRadius});
  }

  @Override
  public @NotNull String toString() {
    return "CircleOptions{scale=" + scale + ", blur=" + blurKernel + "x" + blurKernel + " sigma "
        + blurSigma + ", dp=" + dp
        + ", minDistance=" + (hasMinDistance ? minDistance + " px" : "height/8 of the copy")
        + ", cannyUpper=" + cannyUpper + ", votes=" + votes + ", radii="
        + (hasRadii ? minRadius + " to " + maxRadius + " px" : "width/25 to width/6 of the copy")
        + "}";
  }

  /** Builds {@link CircleOptions}; starts from {@link #DEFAULTS}. Not thread-safe. */
  public static final class Builder {
    private WorkingScale scale = WorkingScale.HALF;
    private int blurKernel = 5;
    private double blurSigma = 2;
    private double dp = 2;
    private boolean hasMinDistance = false;
    private double minDistance = 0;
    private double cannyUpper = 200;
    private double votes = 100;
    private boolean hasRadii = false;
    private double minRadius = 0;
    private double maxRadius = 0;

    private Builder() {}

    /** Half (the default) or full size. */
    public @NotNull Builder scale(@NotNull WorkingScale scale) {
      this.scale = Objects.requireNonNull(scale, "scale");
      return this;
    }

    /**
     * The Gaussian blur before the search, in the working copy's pixels: an odd kernel from 1 to
     * 99 (default 5; 1 leaves the copy as it is) and a finite sigma of at least 0 in both
     * directions (default 2; 0 derives it from the kernel, as OpenCV does).
     */
    public @NotNull Builder blur(int kernel, double sigma) {
      this.blurKernel = kernel;
      this.blurSigma = sigma;
      return this;
    }

    /**
     * The inverse resolution of the accumulator, as OpenCV's {@code dp}: 1 to 100, default 2 (an
     * accumulator of half the working copy's resolution).
     */
    public @NotNull Builder dp(double dp) {
      this.dp = dp;
      return this;
    }

    /** The least distance between two centres, in shown pixels: above 0, at most 1,000,000. */
    public @NotNull Builder minDistance(double pixels) {
      this.hasMinDistance = true;
      this.minDistance = pixels;
      return this;
    }

    /** Back to the rule: an eighth of the working copy's height (the default). */
    public @NotNull Builder minDistanceByRule() {
      this.hasMinDistance = false;
      this.minDistance = 0;
      return this;
    }

    /** The upper threshold of the search's own Canny edges: finite and above 0, default 200. */
    public @NotNull Builder cannyUpper(double threshold) {
      this.cannyUpper = threshold;
      return this;
    }

    /** The votes a centre needs in the accumulator: finite and above 0, default 100. */
    public @NotNull Builder votes(double votes) {
      this.votes = votes;
      return this;
    }

    /**
     * The radius window in shown pixels: {@code 0 <= min <= max}, max above 0 and at most
     * 1,000,000. At half scale it is widened to whole pixels of the copy (min rounded down, max
     * up).
     */
    public @NotNull Builder radii(double min, double max) {
      this.hasRadii = true;
      this.minRadius = min;
      this.maxRadius = max;
      return this;
    }

    /** Back to the rule: a 25th to a 6th of the working copy's width (the default). */
    public @NotNull Builder radiiByRule() {
      this.hasRadii = false;
      this.minRadius = 0;
      this.maxRadius = 0;
      return this;
    }

    /**
     * @throws IllegalArgumentException naming the first option out of its range, the range and
     *     the value
     */
    public @NotNull CircleOptions build() {
      CircleOptions options = new CircleOptions(this);
      // Before the native class is touched: see NativeLibraries for why.
      NativeLibraries.load();
      vistaloomJNI.checkCircleOptions(options.scale.factor(), options.blurKernel, options.blurSigma,
          options.dp, options.hasMinDistance, options.minDistance, options.cannyUpper,
          options.votes, options.hasRadii, options.minRadius, options.maxRadius);
      return options;
    }
  }
}
