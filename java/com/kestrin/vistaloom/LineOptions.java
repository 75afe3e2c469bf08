package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.util.Arrays;
import java.util.Objects;
import org.jetbrains.annotations.NotNull;
import org.jetbrains.annotations.Nullable;

/**
 * What {@link Processor#findLines(int, ImagePool, Framing, LineOptions, java.nio.IntBuffer)
 * findLines} looks for: Canny's edge map of the working copy, then OpenCV's probabilistic Hough
 * transform ({@code HoughLinesP}) on it. {@link #DEFAULTS} are the values of the line overlay,
 * {@link Processor#DETECT_HOUGH_LINES}.
 *
 * <p>The distance resolution, the minimum length and the maximum gap are in the pixels of the
 * shown picture ({@link Framing}); the library divides them by the working scale's factor before
 * OpenCV sees them, so they mean the same at either scale. Canny's thresholds and aperture, the
 * angle resolution and the votes are OpenCV's own.
 *
 * <p>Immutable; made with {@link #builder()} or {@link #toBuilder()}. Every value is checked when
 * {@link Builder#build()} runs, and refused with an {@link IllegalArgumentException} that names the
 * option, its range and the value. Java 8 compatible.
 */
public final class LineOptions {
  /**
   * The line overlay's values: half scale; Canny 20 and 200 with a 3x3 aperture and the L1 norm;
   * a distance resolution of 2 shown pixels (1 of the copy), one degree, 80 votes, segments of at
   * least 60 shown pixels with gaps of at most 20 (30 and 10 of the copy).
   */
  public static final @NotNull LineOptions DEFAULTS = new LineOptions(new Builder());

  private final WorkingScale scale;
  private final double cannyLower;
  private final double cannyUpper;
  private final int cannyAperture;
  private final boolean cannyL2;
  private final double distanceResolution;
  private final double angleResolution;
  private final int votes;
  private final double minLength;
  private final double maxGap;

  private LineOptions(Builder b) {
    scale = b.scale;
    cannyLower = b.cannyLower;
    cannyUpper = b.cannyUpper;
    cannyAperture = b.cannyAperture;
    cannyL2 = b.cannyL2;
    distanceResolution = b.distanceResolution;
    angleResolution = b.angleResolution;
    votes = b.votes;
    minLength = b.minLength;
    maxGap = b.maxGap;
  }

  /** A builder that starts from {@link #DEFAULTS}. */
  public static @NotNull Builder builder() {
    return new Builder();
  }

  /** A builder that starts from these options. */
  public @NotNull Builder toBuilder() {
    Builder b = new Builder();
    b.scale = scale;
    b.cannyLower = cannyLower;
    b.cannyUpper = cannyUpper;
    b.cannyAperture = cannyAperture;
    b.cannyL2 = cannyL2;
    b.distanceResolution = distanceResolution;
    b.angleResolution = angleResolution;
    b.votes = votes;
    b.minLength = minLength;
    b.maxGap = maxGap;
    return b;
  }

  public @NotNull WorkingScale scale() {
    return scale;
  }

  public double cannyLower() {
    return cannyLower;
  }

  public double cannyUpper() {
    return cannyUpper;
  }

  public int cannyAperture() {
    return cannyAperture;
  }

  public boolean cannyL2() {
    return cannyL2;
  }

  /** In shown pixels. */
  public double distanceResolution() {
    return distanceResolution;
  }

  /** In radians. */
  public double angleResolution() {
    return angleResolution;
  }

  public int votes() {
    return votes;
  }

  /** In shown pixels. */
  public double minLength() {
    return minLength;
  }

  /** In shown pixels. */
  public double maxGap() {
    return maxGap;
  }

  @Override
  public boolean equals(@Nullable Object other) {
    if (!(other instanceof LineOptions)) {
      return false;
    }
    LineOptions that = (LineOptions) other;
    return scale == that.scale && Double.compare(cannyLower, that.cannyLower) == 0
        && Double.compare(cannyUpper, that.cannyUpper) == 0 && cannyAperture == that.cannyAperture
        && cannyL2 == that.cannyL2
        && Double.compare(distanceResolution, that.distanceResolution) == 0
        && Double.compare(angleResolution, that.angleResolution) == 0 && votes == that.votes
        && Double.compare(minLength, that.minLength) == 0
        && Double.compare(maxGap, that.maxGap) == 0;
  }

  @Override
  public int hashCode() {
    return Arrays.hashCode(new Object[] {scale, cannyLower, cannyUpper, cannyAperture, cannyL2,
        distanceResolution, angleResolution, votes, minLength, maxGap});
  }

  /** The options as the demo's command line takes them. */
  @Override
  public @NotNull String toString() {
    return "LineOptions{scale=" + scale + ", canny=" + cannyLower + "/" + cannyUpper
        + ", cannyAperture=" + cannyAperture + ", cannyL2=" + cannyL2
        + ", distanceResolution=" + distanceResolution + " px, angleResolution=" + angleResolution
        + " rad (" + Math.toDegrees(angleResolution) + "°), votes=" + votes
        + ", minLength=" + minLength + " px, maxGap=" + maxGap + " px}";
  }

  /** Builds {@link LineOptions}; starts from {@link #DEFAULTS}. Not thread-safe. */
  public static final class Builder {
    private WorkingScale scale = WorkingScale.HALF;
    private double cannyLower = 20;
    private double cannyUpper = 200;
    private int cannyAperture = 3;
    private boolean cannyL2 = false;
    private double distanceResolution = 2;
    private double angleResolution = Math.PI / 180;
    private int votes = 80;
    private double minLength = 60;
    private double maxGap = 20;

    private Builder() {}

    /** Half (the default) or full size. */
    public @NotNull Builder scale(@NotNull WorkingScale scale) {
      this.scale = Objects.requireNonNull(scale, "scale");
      return this;
    }

    /**
     * Canny's hysteresis thresholds on the gradient (default 20 and 200), each finite and at least
     * 0; as in OpenCV, the smaller one links edges and the larger one starts them.
     */
    public @NotNull Builder cannyThresholds(double lower, double upper) {
      this.cannyLower = lower;
      this.cannyUpper = upper;
      return this;
    }

    /** Canny's Sobel aperture: 3 (the default), 5 or 7. */
    public @NotNull Builder cannyAperture(int aperture) {
      this.cannyAperture = aperture;
      return this;
    }

    /** Whether Canny measures the gradient with the L2 norm instead of L1 (the default, false). */
    public @NotNull Builder cannyL2(boolean l2) {
      this.cannyL2 = l2;
      return this;
    }

    /** The accumulator's distance resolution in shown pixels: 0.5 to 1000, default 2. */
    public @NotNull Builder distanceResolution(double pixels) {
      this.distanceResolution = pixels;
      return this;
    }

    /** The accumulator's angle resolution in radians: π/720 to π, default π/180 (one degree). */
    public @NotNull Builder angleResolution(double radians) {
      this.angleResolution = radians;
      return this;
    }

    /** The votes a line needs in the accumulator: at least 1, default 80. */
    public @NotNull Builder votes(int votes) {
      this.votes = votes;
      return this;
    }

    /** The shortest segment reported, in shown pixels: 0 to 1,000,000, default 60. */
    public @NotNull Builder minLength(double pixels) {
      this.minLength = pixels;
      return this;
    }

    /** The longest gap joined within a segment, in shown pixels: 0 to 1,000,000, default 20. */
    public @NotNull Builder maxGap(double pixels) {
      this.maxGap = pixels;
      return this;
    }

    /**
     * @throws IllegalArgumentException naming the first option out of its range, the range and
     *     the value
     */
    public @NotNull LineOptions build() {
      LineOptions options = new LineOptions(this);
      // Before the native class is touched: see NativeLibraries for why.
      NativeLibraries.load();
      vistaloomJNI.checkLineOptions(options.scale.factor(), options.cannyLower, options.cannyUpper,
          options.cannyAperture, options.cannyL2, options.distanceResolution,
          options.angleResolution, options.votes, options.minLength, options.maxGap);
      return options;
    }
  }
}
