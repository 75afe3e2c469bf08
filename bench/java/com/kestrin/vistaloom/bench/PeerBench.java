package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.PoolHandles;
import com.kestrin.vistaloom.Processor;
import java.util.Arrays;

/**
 * One frame through the library (Processor.processImage on a pool frame) against the same pipeline
 * written with OpenCV's Java bindings on the same frame held in Java Mats. Both start each call
 * from the restored frame; the restore is not timed. Calls of the two alternate, so that whatever
 * else the machine does falls on both alike.
 */
final class PeerBench {
  static final String[] MODES = {"edge", "lines", "circles"};
  private static final int INDEX = 0;

  private PeerBench() {}

  static void run(boolean quick, int[][] sizes, Report report) {
    int warmup = quick ? 1 : 60;
    int samples = quick ? 2 : 200;
    report.say("One frame, library through the pool vs OpenCV's Java bindings, median of %d calls:",
        samples);
    for (int[] size : sizes) {
      int width = size[0];
      int height = size[1];
      byte[] nv21 = BenchNative.sceneNV21(width, height);
      long snapshot = 0;
      try (Processor processor = new Processor(); ImagePool pool = new ImagePool();
           JavaFrame frame = new JavaFrame(nv21, width, height)) {
        pool.addNV21Frame(INDEX, nv21, width, height);
        snapshot = BenchNative.snapshot(PoolHandles.handleOf(pool), INDEX);
        OpenCvJavaPipelines peer = new OpenCvJavaPipelines();
        for (int mode = 0; mode < MODES.length; mode++) {
          boolean same = sameOutput(processor, pool, snapshot, peer, frame, mode);
          Samples library = new Samples();
          Samples java = new Samples();
          for (int i = -warmup; i < samples; i++) {
            boolean libraryFirst = (i & 1) == 0;
            long first = libraryFirst ? timeLibrary(processor, pool, snapshot, mode)
                                      : timeJava(peer, frame, mode);
            long second = libraryFirst ? timeJava(peer, frame, mode)
                                       : timeLibrary(processor, pool, snapshot, mode);
            if (i >= 0) {
              library.add(libraryFirst ? first : second);
              java.add(libraryFirst ? second : first);
            }
          }
          String name = width + "x" + height;
          report.say("  %-8s %-10s library %9.1f us  OpenCV-Java %9.1f us  ratio %.3f  "
                  + "(spread %.0f%% / %.0f%%)%s",
              MODES[mode], name, library.median() / 1e3, java.median() / 1e3,
              library.median() / java.median(), 100 * library.relativeSpread(),
              100 * java.relativeSpread(), same ? "" : "  OUTPUT DIFFERS");
          report.record("peer", MODES[mode], name, library.median(), java.median(),
              same ? "same" : "different");
        }
      } finally {
        BenchNative.freeSnapshot(snapshot);
      }
    }
  }

  private static long timeLibrary(Processor processor, ImagePool pool, long snapshot, int mode) {
    BenchNative.restore(snapshot);
    long start = System.nanoTime();
    processor.processImage(INDEX, pool, mode);
    return System.nanoTime() - start;
  }

  private static long timeJava(OpenCvJavaPipelines peer, JavaFrame frame, int mode) {
    frame.restore();
    long start = System.nanoTime();
    peer.run(mode, frame.grey, frame.colour);
    return System.nanoTime() - start;
  }

  // The two must do the same work for their ratio to mean anything.
  private static boolean sameOutput(Processor processor, ImagePool pool, long snapshot,
      OpenCvJavaPipelines peer, JavaFrame frame, int mode) {
    timeLibrary(processor, pool, snapshot, mode);
    timeJava(peer, frame, mode);
    return Arrays.equals(pool.readGrey(INDEX), frame.greyBytes())
        && Arrays.equals(pool.readColour(INDEX), frame.colourBytes());
  }
}
