package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.ViewMapping;
import com.kestrin.vistaloom.ViewMapping.ScaleType;
import java.awt.geom.AffineTransform;
import java.util.Locale;

/**
 * The phone the phone panel stands for: the size of its preview view, the view's scale type and
 * whether the camera faces the user. A front camera's preview is mirrored left to right, a back
 * camera's is not, whichever way the framing is mirrored: the view mirrors when the two differ.
 */
final class PhoneView {
  static final PhoneView DEFAULT = new PhoneView(1080, 2340, ScaleType.FILL_CENTER, false);

  final int width;
  final int height;
  final ScaleType scaleType;
  final boolean front;

  PhoneView(int width, int height, ScaleType scaleType, boolean front) {
    this.width = width;
    this.height = height;
    this.scaleType = scaleType;
    this.front = front;
  }

  PhoneView withSize(int newWidth, int newHeight) {
    return new PhoneView(newWidth, newHeight, scaleType, front);
  }

  PhoneView withScaleType(ScaleType newScaleType) {
    return new PhoneView(width, height, newScaleType, front);
  }

  PhoneView withFront(boolean newFront) {
    return new PhoneView(width, height, scaleType, newFront);
  }

  /** Whether the view mirrors the shown picture so that the screen shows what the camera's does. */
  boolean mirrors(boolean framingMirrored) {
    return front != framingMirrored;
  }

  /** The library's mapping of the shown picture's points onto this view. */
  ViewMapping mapping(int shownWidth, int shownHeight, boolean framingMirrored) {
    return ViewMapping.of(
        shownWidth, shownHeight, width, height, scaleType, mirrors(framingMirrored));
  }

  /**
   * Where the view draws the shown picture, worked out here from the scale type's name as {@code
   * PreviewView} documents it, apart from the library's mapping, so that the picture drawn with it
   * shows whether the mapped marks land on what they mark.
   */
  AffineTransform placement(int shownWidth, int shownHeight, boolean framingMirrored) {
    String name = scaleType.name();
    double across = (double) width / shownWidth;
    double down = (double) height / shownHeight;
    double scale = name.startsWith("FILL") ? Math.max(across, down) : Math.min(across, down);
    double before = name.endsWith("START") ? 0 : name.endsWith("END") ? 1 : 0.5;
    AffineTransform placement = new AffineTransform();
    if (mirrors(framingMirrored)) {
      placement.translate(width, 0);
      placement.scale(-1, 1);
    }
    placement.translate(
        before * (width - scale * shownWidth), before * (height - scale * shownHeight));
    placement.scale(scale, scale);
    return placement;
  }

  /** Reads {@code --view}'s WIDTHxHEIGHT. */
  static int[] parseSize(String value) throws UsageException {
    String[] sides = value.split("[xX]", -1);
    if (sides.length == 2) {
      try {
        int width = Integer.parseInt(sides[0].strip());
        int height = Integer.parseInt(sides[1].strip());
        if (width >= 1 && height >= 1) {
          return new int[] {width, height};
        }
      } catch (NumberFormatException e) {
        // Reported below, like a side below 1.
      }
    }
    throw new UsageException(
        "--view needs WIDTHxHEIGHT, whole numbers of at least 1, got '" + value + "'");
  }

  /** Reads {@code --scale-type}, in capitals or not, with '-' or '_'. */
  static ScaleType parseScaleType(String value) throws UsageException {
    String name = value.strip().toUpperCase(Locale.ROOT).replace('-', '_');
    for (ScaleType type : ScaleType.values()) {
      if (type.name().equals(name)) {
        return type;
      }
    }
    throw new UsageException("--scale-type needs FILL_START, FILL_CENTER, FILL_END, FIT_START,"
        + " FIT_CENTER or FIT_END, got '" + value + "'");
  }

  @Override
  public boolean equals(Object other) {
    if (!(other instanceof PhoneView)) {
      return false;
    }
    PhoneView that = (PhoneView) other;
    return width == that.width && height == that.height && scaleType == that.scaleType
        && front == that.front;
  }

  @Override
  public int hashCode() {
    return ((31 * width + height) * 31 + scaleType.hashCode()) * 2 + (front ? 1 : 0);
  }

  @Override
  public String toString() {
    return width + "x" + height + ", " + scaleType + ", " + (front ? "front" : "back") + " camera";
  }
}
