package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Command line: runs the three pipelines through the Java API on pictures and writes what they
 * produce as PNG files. See usage.txt for the options.
 */
public final class Demo {
  static final int EXIT_OK = 0;
  static final int EXIT_FAILED = 1;
  static final int EXIT_USAGE = 2;

  private Demo() {}

  public static void main(String[] args) {
    // Labels are drawn off screen; the demo must never look for a display.
    System.setProperty("java.awt.headless", "true");
    System.exit(run(args, System.out, System.err));
  }

  /** Runs the demo and returns its exit status; messages for the user go to {@code err}. */
  public static int run(String[] args, PrintStream out, PrintStream err) {
    Options options;
    try {
      options = Options.parse(args);
    } catch (UsageException e) {
      err.println("demo: " + e.getMessage() + "; see --help");
      return EXIT_USAGE;
    } catch (LinkageError e) {
      // The library checks the detection values, so a command line with one loads it.
      err.println(cannotLoad(e));
      return EXIT_FAILED;
    }
    if (options.help) {
      out.print(Options.usage());
      return EXIT_OK;
    }
    try {
      Files.createDirectories(options.outDir);
      if (!Files.isWritable(options.outDir)) {
        throw new IOException("permission denied");
      }
    } catch (IOException | RuntimeException e) {
      err.println("demo: cannot write to output folder " + options.outDir + ": " + oneLine(e));
      return EXIT_USAGE;
    }

    // What the pictures show and the detectors ran with, to copy into the app.
    out.println("framing: " + options.framing
        + (options.cropToView ? ", cropped to the view's shape frame by frame" : ""));
    if (options.findsData()) {
      out.println("lines:   " + options.lineOptions);
      out.println("circles: " + options.circleOptions);
    }
    List<Picture> pictures = pictures(options.images);
    int failed = 0;
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      Run run = new Run(pool, processor, options, out);
      for (int i = 0; i < pictures.size(); i++) {
        Picture picture = pictures.get(i);
        if (pictures.size() > 1) {
          out.printf("[%d/%d] %s%n", i + 1, pictures.size(), picture.label);
        }
        List<String> problems = run.process(picture);
        for (String problem : problems) {
          err.println("demo: " + problem);
        }
        if (!problems.isEmpty()) {
          failed++;
        }
      }
    } catch (LinkageError e) {
      err.println(cannotLoad(e));
      return EXIT_FAILED;
    }
    if (pictures.size() > 1) {
      out.printf("%d of %d pictures processed; pictures in %s%n", pictures.size() - failed,
          pictures.size(), options.outDir);
    }
    return failed == 0 ? EXIT_OK : EXIT_FAILED;
  }

  /** The pictures to process, with output names made unique by a suffix where stems repeat. */
  private static List<Picture> pictures(List<String> paths) {
    List<Picture> pictures = new ArrayList<>();
    if (paths.isEmpty()) {
      pictures.add(Picture.builtInScene());
      return pictures;
    }
    Set<String> names = new HashSet<>();
    for (String path : paths) {
      Picture picture = Picture.file(path);
      String name = picture.name;
      for (int n = 2; !names.add(name); n++) {
        name = picture.name + "-" + n;
      }
      pictures.add(picture.renamed(name));
    }
    return pictures;
  }

  private static String cannotLoad(LinkageError e) {
    return "demo: cannot load libimage_pool.so and libvistaloom.so (" + oneLine(e)
        + "); run scripts/demo.sh, or pass -Djava.library.path=<build>/lib";
  }

  /** The first line of a throwable's message, for reports that must fit on one line. */
  static String oneLine(Throwable e) {
    // The file system's exceptions put the path in their message; the caller names it already.
    if (e instanceof FileAlreadyExistsException) {
      return "a file of that name is in the way";
    }
    if (e instanceof AccessDeniedException) {
      return "permission denied";
    }
    if (e instanceof FileSystemException && ((FileSystemException) e).getReason() != null) {
      return ((FileSystemException) e).getReason();
    }
    String message = e.getMessage();
    if (message == null || message.isBlank()) {
      return e.getClass().getSimpleName();
    }
    message = message.strip();
    int newline = message.indexOf('\n');
    return newline < 0 ? message : message.substring(0, newline).strip();
  }
}
