package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.WorkingScale;
import java.util.Set;

/**
 * The command line's detection flags: the region the detectors search (--crop, --mirror, with
 * --rotate) and every value of LineOptions and CircleOptions. Each value goes into the library's
 * builder as soon as it is read and is checked there at once, so that a value out of range is
 * refused with the library's own message, under the flag that gave it.
 */
final class Tuning {
  private static final Set<String> SWITCHES = Set.of("--mirror", "--line-canny-l2");
  private static final Set<String> VALUED = Set.of("--crop", "--line-scale", "--line-canny",
      "--line-canny-aperture", "--line-distance-resolution", "--line-angle-resolution",
      "--line-votes", "--line-min-length", "--line-max-gap", "--circle-scale", "--circle-blur",
      "--circle-dp", "--circle-min-distance", "--circle-canny", "--circle-votes", "--circle-radii");

  private final LineOptions.Builder lines = LineOptions.builder();
  private final CircleOptions.Builder circles = CircleOptions.builder();
  private boolean linesTuned;
  private boolean circlesTuned;
  /** x, y, width, height; null for the whole frame or the view's shape. */
  private int[] crop;
  /** Whether --crop view asked for the crop a viewport of the view's shape gives each frame. */
  private boolean cropToView;
  private boolean mirrored;

  /** Whether the flag stands alone, without a value. */
  static boolean isSwitch(String name) {
    return SWITCHES.contains(name);
  }

  static boolean takesValue(String name) {
    return VALUED.contains(name);
  }

  void setSwitch(String name) throws UsageException {
    if (name.equals("--mirror")) {
      mirrored = true;
    } else {
      lines.cannyL2(true);
      checkLines(name, "");
    }
  }

  void set(String name, String value) throws UsageException {
    switch (name) {
      case "--crop":
        if (value.strip().equals("view")) {
          crop = null;
          cropToView = true;
          return;
        }
        int[] c = integers(name, value, 4, "x,y,width,height");
        try {
          // The crop's own rule now; the rotation, which may come later, is checked by --rotate.
          Framing.of(c[0], c[1], c[2], c[3], 0, false);
        } catch (IllegalArgumentException e) {
          throw refused(name, value, e);
        }
        crop = c;
        cropToView = false;
        return;
      case "--line-scale":
        lines.scale(scale(name, value));
        break;
      case "--line-canny":
        double[] t = numbers(name, value, 2, "lower,upper");
        lines.cannyThresholds(t[0], t[1]);
        break;
      case "--line-canny-aperture":
        lines.cannyAperture(integer(name, value));
        break;
      case "--line-distance-resolution":
        lines.distanceResolution(number(name, value));
        break;
      case "--line-angle-resolution":
        lines.angleResolution(Math.toRadians(number(name, value)));
        break;
      case "--line-votes":
        lines.votes(integer(name, value));
        break;
      case "--line-min-length":
        lines.minLength(number(name, value));
        break;
      case "--line-max-gap":
        lines.maxGap(number(name, value));
        break;
      default:
        setCircles(name, value);
        return;
    }
    checkLines(name, value);
  }

  private void setCircles(String name, String value) throws UsageException {
    switch (name) {
      case "--circle-scale":
        circles.scale(scale(name, value));
        break;
      case "--circle-blur":
        String[] parts = parts(name, value, 2, "kernel,sigma");
        circles.blur(integer(name, parts[0]), number(name, parts[1]));
        break;
      case "--circle-dp":
        circles.dp(number(name, value));
        break;
      case "--circle-min-distance":
        circles.minDistance(number(name, value));
        break;
      case "--circle-canny":
        circles.cannyUpper(number(name, value));
        break;
      case "--circle-votes":
        circles.votes(number(name, value));
        break;
      case "--circle-radii":
        double[] r = numbers(name, value, 2, "min,max");
        circles.radii(r[0], r[1]);
        break;
      default:
        throw new IllegalArgumentException("not a detection flag: " + name);
    }
    try {
      circles.build();
    } catch (IllegalArgumentException e) {
      throw refused(name, value, e);
    }
    circlesTuned = true;
  }

  /** The framing of the shown picture: the crop, or the whole frame, turned, mirrored. */
  Framing framing(int rotate) {
    Framing turned = crop == null ? Framing.rotated(rotate)
                                  : Framing.of(crop[0], crop[1], crop[2], crop[3], rotate, false);
    return turned.withMirror(mirrored);
  }

  /** Whether the crop is to be fitted to the view's shape, frame by frame. */
  boolean cropsToView() {
    return cropToView;
  }

  /** The line options; without a line flag the defaults, which need no native check. */
  LineOptions lineOptions() {
    return linesTuned ? lines.build() : LineOptions.DEFAULTS;
  }

  CircleOptions circleOptions() {
    return circlesTuned ? circles.build() : CircleOptions.DEFAULTS;
  }

  private void checkLines(String name, String value) throws UsageException {
    try {
      lines.build();
    } catch (IllegalArgumentException e) {
      throw refused(name, value, e);
    }
    linesTuned = true;
  }

  private static UsageException refused(String name, String value, IllegalArgumentException e) {
    String flag = value.isEmpty() ? name : name + " " + value;
    return new UsageException(flag + ": " + e.getMessage());
  }

  private static WorkingScale scale(String name, String value) throws UsageException {
    switch (value) {
      case "half":
        return WorkingScale.HALF;
      case "full":
        return WorkingScale.FULL;
      default:
        throw new UsageException(name + " needs half or full, got '" + value + "'");
    }
  }

  private static String[] parts(String name, String value, int count, String form)
      throws UsageException {
    String[] parts = value.split(",", -1);
    if (parts.length != count) {
      throw new UsageException(name + " needs " + form + ", got '" + value + "'");
    }
    return parts;
  }

  private static double[] numbers(String name, String value, int count, String form)
      throws UsageException {
    String[] parts = parts(name, value, count, form);
    double[] numbers = new double[count];
    for (int i = 0; i < count; i++) {
      numbers[i] = number(name, parts[i]);
    }
    return numbers;
  }

  private static int[] integers(String name, String value, int count, String form)
      throws UsageException {
    String[] parts = parts(name, value, count, form);
    int[] integers = new int[count];
    for (int i = 0; i < count; i++) {
      integers[i] = integer(name, parts[i]);
    }
    return integers;
  }

  /**
   * A decimal number. NaN and Infinity are taken as Java spells them, so that the library refuses
   * them in its own words; hexadecimal and the f and d suffixes are not.
   */
  private static double number(String name, String text) throws UsageException {
    String t = text.strip();
    if (t.matches("[+-]?(NaN|Infinity|([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)")) {
      return Double.parseDouble(t);
    }
    throw new UsageException(name + " needs a number, got '" + text + "'");
  }

  private static int integer(String name, String text) throws UsageException {
    try {
      return Integer.parseInt(text.strip());
    } catch (NumberFormatException e) {
      throw new UsageException(name + " needs a whole number, got '" + text + "'");
    }
  }
}
