package com.kestrin.vistaloom.bench;

import java.util.Arrays;

/** Timings of one thing, in nanoseconds, summarised by their median. */
final class Samples {
  private double[] values;
  private int count;

  Samples() {
    this(64);
  }

  /** Room for {@code capacity} samples before the first growth, which allocates. */
  Samples(int capacity) {
    values = new double[Math.max(capacity, 1)];
  }

  void add(double nanos) {
    if (count == values.length) {
      values = Arrays.copyOf(values, count * 2);
    }
    values[count++] = nanos;
  }

  void addAll(Samples other) {
    for (int i = 0; i < other.count; i++) {
      add(other.values[i]);
    }
  }

  double min() {
    return quantile(0);
  }

  double max() {
    return quantile(1);
  }

  double median() {
    return quantile(0.5);
  }

  /** The spread between the quartiles relative to the median, a robust measure of noise. */
  double relativeSpread() {
    return (quantile(0.75) - quantile(0.25)) / median();
  }

  /** The value below which a fraction q of the samples lie, interpolated. */
  double quantile(double q) {
    if (count == 0) {
      throw new IllegalStateException("no samples");
    }
    double[] sorted = Arrays.copyOf(values, count);
    Arrays.sort(sorted);
    double position = q * (count - 1);
    int below = (int) Math.floor(position);
    int above = Math.min(below + 1, count - 1);
    return sorted[below] + (position - below) * (sorted[above] - sorted[below]);
  }
}
