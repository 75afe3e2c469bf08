package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.PoolHandles;
import com.kestrin.vistaloom.Processor;
import java.util.Arrays;
import java.util.function.LongSupplier;
import org.opencv.core.Mat;

/**
 * One frame through the library (Processor.processImage on a pool frame) against the same pipeline
 * written with OpenCV's Java bindings, on a frame held in two Java {@link Mat}s.
 *
 * <p>Those Mats are views of the pool frame's own buffers, so both sides read and write the very
 * same memory: with two copies of the frame, where each copy happens to lie in memory (cache set
 * conflicts, page boundaries) moves the ratio by about as much as the difference being measured.
 * Each call starts from the frame restored in place; the restore is not timed. The two are timed
 * by turns ({@link AlternatingRounds}).
 */
final class PeerBench {
  static final String[] MODES = {"edge", "lines", "circles"};
  private static final int INDEX = 0;

  private PeerBench() {}

  static void run(boolean quick, int[][] sizes, Report report) {
    AlternatingRounds timing = new AlternatingRounds(quick);
    report.say("One frame, library through the pool vs OpenCV's Java bindings "
            + "(medians of alternate calls; the ratio is the median of %d rounds' ratios):",
        timing.rounds);
    for (int[] size : sizes) {
      int width = size[0];
      int height = size[1];
      long snapshot = 0;
      try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
        pool.addNV21Frame(INDEX, BenchNative.sceneNV21(width, height), width, height);
        snapshot = BenchNative.snapshot(PoolHandles.handleOf(pool), INDEX);
        long[] headers = BenchNative.viewHeaders(snapshot);
        Mat grey = new Mat(headers[0]);
        Mat colour = new Mat(headers[1]);
        Frame frame = new Frame(processor, pool, snapshot, grey, colour);
        OpenCvJavaPipelines peer = new OpenCvJavaPipelines();
        for (int mode = 0; mode < MODES.length; mode++) {
          boolean same = frame.sameOutput(peer, mode);
          final int m = mode;
          LongSupplier library = () -> frame.timeLibrary(m);
          LongSupplier java = () -> frame.timeJava(peer, m);
          timing.warmUp(library, java);
          AlternatingRounds.Result times = timing.measure(library, java);
          String name = width + "x" + height;
          report.say("  %-8s %-10s library %9.1f us  OpenCV-Java %9.1f us  ratio %.3f "
                  + "(rounds %.3f to %.3f; calls spread %.0f%% / %.0f%%)%s",
              MODES[mode], name, times.library.median() / 1e3, times.peer.median() / 1e3,
              times.ratios.median(), times.ratios.min(), times.ratios.max(),
              100 * times.library.relativeSpread(), 100 * times.peer.relativeSpread(),
              same ? "" : "  OUTPUT DIFFERS");
          report.record("peer", MODES[mode], name, times.library.median(), times.peer.median(),
              same ? "same" : "different", times.ratios.median(), times.ratios.min(),
              times.ratios.max());
        }
        grey.release();
        colour.release();
      } finally {
        BenchNative.freeSnapshot(snapshot);
      }
    }
  }

  /** One pool frame, reachable both through the pool and as two Java Mats over its buffers. */
  private static final class Frame {
    private final Processor processor;
    private final ImagePool pool;
    private final long snapshot;
    private final Mat grey;
    private final Mat colour;

    Frame(Processor processor, ImagePool pool, long snapshot, Mat grey, Mat colour) {
      this.processor = processor;
      this.pool = pool;
      this.snapshot = snapshot;
      this.grey = grey;
      this.colour = colour;
    }

    long timeLibrary(int mode) {
      BenchNative.restore(snapshot);
      long start = System.nanoTime();
      processor.processImage(INDEX, pool, mode);
      return System.nanoTime() - start;
    }

    long timeJava(OpenCvJavaPipelines peer, int mode) {
      BenchNative.restore(snapshot);
      long start = System.nanoTime();
      peer.run(mode, grey, colour);
      return System.nanoTime() - start;
    }

    // The two must do the same work for their ratio to mean anything.
    boolean sameOutput(OpenCvJavaPipelines peer, int mode) {
      timeLibrary(mode);
      byte[] libraryGrey = pool.readGrey(INDEX);
      byte[] libraryColour = pool.readColour(INDEX);
      timeJava(peer, mode);
      return Arrays.equals(pool.readGrey(INDEX), libraryGrey)
          && Arrays.equals(pool.readColour(INDEX), libraryColour);
    }
  }
}
