package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.LineOptions;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.EnumSet;
import java.util.List;
import java.util.Set;

/** The parsed command line. */
final class Options {
  static final int DEFAULT_REPEAT = 5;
  private static final Set<String> VALUED =
      Set.of("--out", "--modes", "--repeat", "--rotate", "--view", "--scale-type", "--phone-size");

  final Path outDir;
  final List<Mode> modes;
  final int repeat;
  /** The shown picture: what every picture written shows and the detectors search. */
  final Framing framing;
  final LineOptions lineOptions;
  final CircleOptions circleOptions;
  /** The phone whose screen the phone panel shows. */
  final PhoneView phone;
  /**
   * Whether each frame is cropped to the view's shape (--crop view); {@link #framing} then has the
   * whole frame, and {@link #framingFor} the crop.
   */
  final boolean cropToView;
  /** The longer side of the phone panel as written, in pixels. */
  final int phoneSize;
  final List<String> images;
  final boolean help;

  private Options(Path outDir, List<Mode> modes, int repeat, Framing framing,
      LineOptions lineOptions, CircleOptions circleOptions, PhoneView phone, boolean cropToView,
      int phoneSize, List<String> images, boolean help) {
    this.outDir = outDir;
    this.modes = modes;
    this.repeat = repeat;
    this.framing = framing;
    this.lineOptions = lineOptions;
    this.circleOptions = circleOptions;
    this.phone = phone;
    this.cropToView = cropToView;
    this.phoneSize = phoneSize;
    this.images = images;
    this.help = help;
  }

  /** Whether findLines and findCircles run, and so the detection options are used. */
  boolean findsData() {
    return modes.contains(Mode.LINES) || modes.contains(Mode.CIRCLES);
  }

  /**
   * Reads the command line. A detection value is checked by the library as it is read, which loads
   * the native libraries (a LinkageError if they cannot be); without one nothing native is touched.
   */
  static Options parse(String[] args) throws UsageException {
    Path outDir = Paths.get("out");
    List<Mode> modes = List.of(Mode.values());
    int repeat = DEFAULT_REPEAT;
    int rotate = 0;
    Tuning tuning = new Tuning();
    PhoneView phone = PhoneView.DEFAULT;
    int phoneSize = PhonePanel.LONG_SIDE;
    List<String> images = new ArrayList<>();
    boolean onlyImages = false;
    for (int i = 0; i < args.length; i++) {
      String arg = args[i];
      if (onlyImages || !arg.startsWith("-") || arg.equals("-")) {
        images.add(arg);
        continue;
      }
      String name = arg;
      String value = null;
      int equals = arg.indexOf('=');
      if (arg.startsWith("--") && equals > 0) {
        name = arg.substring(0, equals);
        value = arg.substring(equals + 1);
      }
      if (name.equals("--")) {
        onlyImages = true;
      } else if (name.equals("-h") || name.equals("--help")) {
        return new Options(outDir, modes, repeat, Framing.WHOLE_FRAME, LineOptions.DEFAULTS,
            CircleOptions.DEFAULTS, phone, false, phoneSize, images, true);
      } else if (name.equals("--front") || Tuning.isSwitch(name)) {
        if (value != null) {
          throw new UsageException(name + " takes no value, got '" + arg + "'");
        }
        if (name.equals("--front")) {
          phone = phone.withFront(true);
        } else {
          tuning.setSwitch(name);
        }
      } else if (VALUED.contains(name) || Tuning.takesValue(name)) {
        if (value == null) {
          if (i + 1 == args.length) {
            throw new UsageException(name + " needs a value");
          }
          value = args[++i];
        }
        if (name.equals("--out")) {
          if (value.isEmpty()) {
            throw new UsageException("--out needs a folder");
          }
          outDir = Paths.get(value);
        } else if (name.equals("--modes")) {
          modes = parseModes(value);
        } else if (name.equals("--rotate")) {
          rotate = parseRotate(value);
        } else if (name.equals("--repeat")) {
          repeat = parseRepeat(value);
        } else if (name.equals("--view")) {
          int[] size = PhoneView.parseSize(value);
          phone = phone.withSize(size[0], size[1]);
        } else if (name.equals("--phone-size")) {
          phoneSize = parsePhoneSize(value);
        } else if (name.equals("--scale-type")) {
          phone = phone.withScaleType(PhoneView.parseScaleType(value));
        } else {
          tuning.set(name, value);
        }
      } else {
        throw new UsageException("unknown option '" + arg + "'");
      }
    }
    return new Options(outDir, modes, repeat, tuning.framing(rotate), tuning.lineOptions(),
        tuning.circleOptions(), phone, tuning.cropsToView(), phoneSize, images, false);
  }

  /**
   * The framing of a frame of this size. With --crop view, the crop is the one a CameraX {@code
   * ViewPort} of the view's shape sets as an analysis image's crop rectangle with FILL_CENTER: the
   * largest centred rectangle of the frame that, once turned, has the view's aspect ratio, so that
   * the view shows all of it and nothing else.
   */
  Framing framingFor(int frameWidth, int frameHeight) {
    if (!cropToView) {
      return framing;
    }
    boolean sideways = framing.rotationDegrees() % 180 != 0;
    // The crop's width over its height before the turn.
    double ratio =
        sideways ? (double) phone.height / phone.width : (double) phone.width / phone.height;
    int width = frameWidth;
    int height = frameHeight;
    if (frameWidth > ratio * frameHeight) {
      width = (int) Math.max(1, Math.min(frameWidth, Math.round(frameHeight * ratio)));
    } else {
      height = (int) Math.max(1, Math.min(frameHeight, Math.round(frameWidth / ratio)));
    }
    return framing.withCrop((frameWidth - width) / 2, (frameHeight - height) / 2, width, height);
  }

  /** The help text, shared with scripts/demo.sh so that both show the same. */
  static String usage() {
    try (InputStream in = Options.class.getResourceAsStream("/usage.txt")) {
      if (in == null) {
        return "see demo/usage.txt\n";
      }
      return new String(in.readAllBytes(), StandardCharsets.UTF_8);
    } catch (IOException e) {
      throw new UncheckedIOException(e);
    }
  }

  private static List<Mode> parseModes(String list) throws UsageException {
    Set<Mode> chosen = EnumSet.noneOf(Mode.class);
    for (String key : list.split(",", -1)) {
      Mode mode = Mode.fromKey(key.trim());
      if (mode == null) {
        throw new UsageException(
            "unknown mode '" + key.trim() + "' (choose from canny, lines, circles)");
      }
      chosen.add(mode);
    }
    // Always in pipeline order, whatever order the list gave.
    return List.copyOf(chosen);
  }

  private static int parseRotate(String value) throws UsageException {
    switch (value) {
      case "0":
      case "90":
      case "180":
      case "270":
        return Integer.parseInt(value);
      default:
        throw new UsageException("--rotate needs 0, 90, 180 or 270, got '" + value + "'");
    }
  }

  private static int parsePhoneSize(String value) throws UsageException {
    try {
      int size = Integer.parseInt(value);
      if (size >= 16) {
        return size;
      }
    } catch (NumberFormatException e) {
      // Reported below, like a size out of range.
    }
    throw new UsageException(
        "--phone-size needs a whole number of pixels, at least 16, got '" + value + "'");
  }

  private static int parseRepeat(String value) throws UsageException {
    try {
      int repeat = Integer.parseInt(value);
      if (repeat >= 1) {
        return repeat;
      }
    } catch (NumberFormatException e) {
      // Reported below, like a number out of range.
    }
    throw new UsageException("--repeat needs a whole number of at least 1, got '" + value + "'");
  }
}
