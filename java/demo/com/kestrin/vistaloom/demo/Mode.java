package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.Processor;
import java.util.Locale;

/** The three pipelines, by the name the command line uses for them. */
enum Mode {
  CANNY("edge view"),
  LINES("line overlay"),
  CIRCLES("circle overlay");

  private final String caption;

  Mode(String caption) {
    this.caption = caption;
  }

  /** The command-line and file name of the mode. */
  String key() {
    return name().toLowerCase(Locale.ROOT);
  }

  /** The label of the mode's panel in the overview. */
  String caption() {
    return caption;
  }

  /**
   * The processor's feature type. Read on use rather than when the enum loads, so that options
   * can be checked before the native libraries are.
   */
  int featureType() {
    switch (this) {
      case CANNY:
        return Processor.DETECT_CANNY;
      case LINES:
        return Processor.DETECT_HOUGH_LINES;
      default:
        return Processor.DETECT_HOUGH_CIRCLES;
    }
  }

  static Mode fromKey(String key) {
    for (Mode mode : values()) {
      if (mode.key().equals(key)) {
        return mode;
      }
    }
    return null;
  }
}
