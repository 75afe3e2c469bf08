package com.kestrin.vistaloom;

/**
 * The size at which the line and circle detectors search a frame's region: a half-size copy, as the
 * overlays of {@link Processor#processImage} do (a quarter of the pixels to search, and smoother
 * edges), or the region itself at full size, for fine detail. Options in the shown picture's
 * pixels mean the same at either scale; the library converts them.
 */
public enum WorkingScale {
  /** The region as it is. */
  FULL(1),
  /** A bilinear copy of half the region's width and height, rounded down. */
  HALF(2);

  private final int factor;

  WorkingScale(int factor) {
    this.factor = factor;
  }

  /** How much the region is shrunk by, as the native side takes the scale. */
  int factor() {
    return factor;
  }
}
