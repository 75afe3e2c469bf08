package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import javax.imageio.ImageIO;

/**
 * Takes one picture after another through the pool and the processor as a camera app does: camera
 * planes in, processing in place, RGBA out as the framing shows it; and the detectors' results as
 * numbers, with the command line's options.
 */
final class Run {
  /** The frame as the camera delivered it; each mode works on its own copy under another index. */
  private static final int INPUT_INDEX = 0;

  private final ImagePool pool;
  private final Processor processor;
  private final Options options;
  private final PrintStream out;

  Run(ImagePool pool, Processor processor, Options options, PrintStream out) {
    this.pool = pool;
    this.processor = processor;
    this.options = options;
    this.out = out;
  }

  /**
   * Runs every chosen mode on the picture, writes its pictures and prints its timings. Returns
   * what went wrong, one line each; a mode that fails does not stop the others.
   */
  List<String> process(Picture picture) {
    List<String> problems = new ArrayList<>();
    BufferedImage decoded;
    try {
      decoded = picture.load();
    } catch (DemoException e) {
      problems.add(e.getMessage());
      return problems;
    }
    int width = Frames.evenWidth(decoded);
    int height = Frames.evenHeight(decoded);
    if (width < 2 || height < 2) {
      problems.add(
          picture.label + ": too small (" + size(decoded.getWidth(), decoded.getHeight()) + ")");
      return problems;
    }
    CameraFrame camera =
        new CameraFrame(Frames.toNV21(decoded), width, height, CameraFrame.paddedStride(width));
    Framing framing = options.framingFor(width, height);
    Screen screen = new Screen(width, height, framing);

    List<Overview.Panel> panels = new ArrayList<>();
    List<String> rows = new ArrayList<>();
    List<String> written = new ArrayList<>();
    String found = null;
    PhonePanel phone = null;
    try {
      camera.addTo(pool, INPUT_INDEX);
      BufferedImage input;
      try {
        input = screen.show(pool, INPUT_INDEX);
      } catch (IllegalArgumentException e) {
        // A crop outside this picture's frame; the library's message names both.
        problems.add(picture.label + ": " + Demo.oneLine(e));
        return problems;
      }
      panels.add(new Overview.Panel(input, Labels.shown(width, height, framing)));
      for (Mode mode : options.modes) {
        int index = INPUT_INDEX + 1 + mode.ordinal();
        try {
          Timing timing = time(mode, index, camera, screen);
          BufferedImage result = screen.picture();
          written.add(write(result, picture.name + "-" + mode.key()));
          panels.add(new Overview.Panel(result, Labels.mode(mode, format(timing.processMillis))));
          rows.add(String.format(Locale.ROOT, "  %-8s %11s %10s %9.1f %10s", mode.key(),
              size(width, height), format(timing.processMillis), 1000 / timing.processMillis,
              format(timing.frameMillis)));
        } catch (DemoException e) {
          problems.add(e.getMessage());
        } catch (RuntimeException e) {
          problems.add(picture.label + ": " + mode.key() + " failed: " + Demo.oneLine(e));
        } finally {
          pool.removeFrame(index);
        }
      }
      if (options.findsData()) {
        // The detectors' results as numbers, with the options and the framing of the command
        // line, drawn by Java on the shown input, and on the phone's screen as an app draws them
        // over its preview.
        Detections data = new Detections();
        data.find(
            processor, pool, INPUT_INDEX, framing, options.lineOptions, options.circleOptions);
        BufferedImage drawn = DataPanel.draw(input, framing, data);
        written.add(write(drawn, picture.name + "-data"));
        found = data.counts();
        panels.add(new Overview.Panel(drawn, Labels.data(data)));
        boolean mirrored = framing.isMirrored();
        phone = new PhonePanel(
            options.phone, screen.width(), screen.height(), mirrored, data, options.phoneSize);
        BufferedImage screenShot = phone.draw(input);
        written.add(write(screenShot, picture.name + "-phone"));
        panels.add(new Overview.Panel(screenShot, Labels.phone(options.phone, mirrored)));
      }
      Overview.Result overview = Overview.compose(panels);
      written.add(write(overview.image, picture.name + "-overview"));
      if (!overview.labelled) {
        problems.add(picture.label
            + ": overview written without labels: no usable font (install fontconfig and"
            + " fonts-dejavu-core)");
      }
    } catch (DemoException e) {
      problems.add(e.getMessage());
    } finally {
      pool.removeFrame(INPUT_INDEX);
    }

    String cropped = width == decoded.getWidth() && height == decoded.getHeight()
        ? ""
        : ", cropped from " + size(decoded.getWidth(), decoded.getHeight());
    // Named whenever the crop or the turn makes the shown picture another size than the frame.
    boolean resized = screen.width() != width || screen.height() != height;
    String shown = resized ? ", shown " + size(screen.width(), screen.height()) : "";
    out.printf("%s (%s%s%s)%n", picture.label, size(width, height), cropped, shown);
    if (options.cropToView) {
      out.println("  framing: " + framing);
    }
    if (!rows.isEmpty()) {
      out.printf("  %-8s %11s %10s %9s %10s%n", "mode", "frame", "median ms", "fps", "frame ms");
      rows.forEach(out::println);
    }
    if (found != null) {
      out.println("  as data: " + found + ", drawn with Java 2D");
    }
    if (phone != null) {
      out.printf(Locale.ROOT, "  phone: %s, the shown picture scaled by %.3f%n", phone.view,
          phone.mapping.scale());
    }
    if (!written.isEmpty()) {
      out.println("  wrote " + String.join(" ", written));
    }
    return problems;
  }

  /** Median times of one mode: the processing call alone, and the whole frame around it. */
  private static final class Timing {
    final double processMillis;
    final double frameMillis;

    Timing(double processMillis, double frameMillis) {
      this.processMillis = processMillis;
      this.frameMillis = frameMillis;
    }
  }

  /**
   * Takes the camera frame through the pool {@code repeat} times as an app does per frame: planes
   * in, processing, RGBA out to the screen buffer. Returns the median time of the processing call
   * and of the whole frame.
   */
  private Timing time(Mode mode, int index, CameraFrame camera, Screen screen) {
    int featureType = mode.featureType();
    long[] process = new long[options.repeat];
    long[] frame = new long[options.repeat];
    for (int i = 0; i < options.repeat; i++) {
      long start = System.nanoTime();
      camera.addTo(pool, index);
      long processStart = System.nanoTime();
      processor.processImage(index, pool, featureType);
      process[i] = System.nanoTime() - processStart;
      screen.read(pool, index);
      frame[i] = System.nanoTime() - start;
    }
    return new Timing(medianMillis(process), medianMillis(frame));
  }

  private static double medianMillis(long[] nanos) {
    Arrays.sort(nanos);
    int middle = nanos.length / 2;
    double median =
        nanos.length % 2 == 1 ? nanos[middle] : (nanos[middle - 1] + nanos[middle]) / 2.0;
    return median / 1e6;
  }

  private String write(BufferedImage image, String stem) throws DemoException {
    Path file = options.outDir.resolve(stem + ".png");
    try {
      if (!ImageIO.write(image, "png", file.toFile())) {
        throw new IOException("no PNG writer");
      }
    } catch (IOException | RuntimeException e) {
      throw new DemoException("cannot write " + file + ": " + Demo.oneLine(e));
    }
    return file.toString();
  }

  private static String size(int width, int height) {
    return width + "x" + height;
  }

  private static String format(double millis) {
    return String.format(Locale.ROOT, millis < 10 ? "%.2f" : "%.1f", millis);
  }
}
