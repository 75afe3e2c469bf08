package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.PoolHandles;
import com.kestrin.vistaloom.Processor;
import java.util.Arrays;
import org.opencv.core.Mat;

/**
 * One frame through the library (Processor.processImage on a pool frame) against the same pipeline
 * written with OpenCV's Java bindings, on a frame held in two Java {@link Mat}s.
 *
 * <p>Those Mats are views of the pool frame's own buffers, so both sides read and write the very
 * same memory: with two copies of the frame, where each copy happens to lie in memory (cache set
 * conflicts, page boundaries) moves the ratio by about as much as the difference being measured.
 * Each call starts from the frame restored in place; the restore is not timed. Calls of the two
 * alternate, so that whatever else the machine does falls on both alike, and the ratio of their
 * medians is taken in several rounds so that one disturbed stretch cannot decide it.
 */
final class PeerBench {
  static final String[] MODES = {"edge", "lines", "circles"};
  private static final int INDEX = 0;

  private PeerBench() {}

  static void run(boolean quick, int[][] sizes, Report report) {
    int warmup = quick ? 1 : 60;
    int rounds = quick ? 1 : 7;
    // Each round lasts at least this long and has at least minPairs pairs of calls.
    long roundNanos = quick ? 0 : 700_000_000L;
    int minPairs = quick ? 2 : 15;
    report.say("One frame, library through the pool vs OpenCV's Java bindings "
            + "(medians of alternate calls; the ratio is the median of %d rounds' ratios):",
        rounds);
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
          for (int i = 0; i < warmup; i++) {
            frame.timeLibrary(mode);
            frame.timeJava(peer, mode);
          }
          Samples library = new Samples();
          Samples java = new Samples();
          Samples ratios = new Samples();
          for (int round = 0; round < rounds; round++) {
            Samples roundLibrary = new Samples();
            Samples roundJava = new Samples();
            long roundEnd = System.nanoTime() + roundNanos;
            for (int i = 0; i < minPairs || System.nanoTime() < roundEnd; i++) {
              // The order turns every pair, so that neither side always runs first.
              if ((i & 1) == 0) {
                roundLibrary.add(frame.timeLibrary(mode));
                roundJava.add(frame.timeJava(peer, mode));
              } else {
                roundJava.add(frame.timeJava(peer, mode));
                roundLibrary.add(frame.timeLibrary(mode));
              }
            }
            ratios.add(roundLibrary.median() / roundJava.median());
            library.addAll(roundLibrary);
            java.addAll(roundJava);
          }
          String name = width + "x" + height;
          report.say("  %-8s %-10s library %9.1f us  OpenCV-Java %9.1f us  ratio %.3f "
                  + "(rounds %.3f to %.3f; calls spread %.0f%% / %.0f%%)%s",
              MODES[mode], name, library.median() / 1e3, java.median() / 1e3, ratios.median(),
              ratios.min(), ratios.max(), 100 * library.relativeSpread(),
              100 * java.relativeSpread(), same ? "" : "  OUTPUT DIFFERS");
          report.record("peer", MODES[mode], name, library.median(), java.median(),
              same ? "same" : "different", ratios.median(), ratios.min(), ratios.max());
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
