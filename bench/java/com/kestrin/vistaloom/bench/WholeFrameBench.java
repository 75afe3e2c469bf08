package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.YuvRange;
import com.kestrin.vistaloom.demo.CameraFrame;
import java.lang.management.ManagementFactory;
import java.nio.ByteBuffer;
import java.util.function.LongSupplier;
import org.opencv.core.Core;

/**
 * The whole frame as a camera app runs it, 30 times a second: camera planes in, one pipeline,
 * RGBA rotated for a Bitmap out. The library (addYuv420Frame, processImage, readRgba) against the
 * same job written with OpenCV's Java bindings ({@link OpenCvJavaCameraPath}), on the same camera
 * buffers, each into an output buffer of its own that is made once.
 *
 * <p>For each OpenCV thread count and each size: first the floor row, what the parts of a frame
 * without processing cost on their own (see {@link Floor}); then per mode both sides run once and
 * must give the same RGBA bytes, or the run stops there, and their frames alternate; per round the
 * ratio of the medians, and the median of the rounds' ratios. Per frame it also counts the Java
 * bytes the thread allocated, the native allocations of 64 KiB or more (when the allocation
 * counter is preloaded, see bench-java.sh) and the JNI calls. Last, per thread count and mode, a
 * paced stream ({@link Stream}).
 */
final class WholeFrameBench {
  /** A pipeline as the benchmark names it, and its feature type (-1: none, no processing). */
  static final class Mode {
    final String name;
    final int featureType;

    Mode(String name, int featureType) {
      this.name = name;
      this.featureType = featureType;
    }
  }

  static final Mode[] MODES = {
      new Mode("none", -1), new Mode("edge", 0), new Mode("lines", 1), new Mode("circles", 2)};
  private static final int INDEX = 0;
  private static final int DEGREES = 90;

  private WholeFrameBench() {}

  /** What a run measures: sizes are {width, height, row stride}; streams last streamSeconds. */
  static final class Plan {
    final int[][] sizes;
    final int[] threadCounts;
    final int[] streamSize;
    final double streamSeconds;

    Plan(int[][] sizes, int[] threadCounts, int[] streamSize, double streamSeconds) {
      this.sizes = sizes;
      this.threadCounts = threadCounts;
      this.streamSize = streamSize;
      this.streamSeconds = streamSeconds;
    }
  }

  static void run(boolean quick, Plan plan, Report report) {
    int threadsBefore = Core.getNumThreads();
    try {
      for (int threads : plan.threadCounts) {
        Core.setNumThreads(threads);
        compare(quick, plan.sizes, threads, report);
      }
      for (int threads : plan.threadCounts) {
        Core.setNumThreads(threads);
        Stream.run(quick, plan.streamSize, threads, plan.streamSeconds, report);
      }
    } finally {
      Core.setNumThreads(threadsBefore);
    }
  }

  private static void compare(boolean quick, int[][] sizes, int threads, Report report) {
    AlternatingRounds timing = new AlternatingRounds(quick);
    int counted = quick ? 3 : 30;
    report.say("Whole frame, camera planes to rotated RGBA, library vs OpenCV's Java bindings, "
            + "OpenCV on %d thread(s) (rotation %d, chroma interleaved in NV21 order; medians of "
            + "alternate frames, the ratio is the median of %d rounds' ratios):",
        threads, DEGREES, timing.rounds);
    for (int[] size : sizes) {
      int width = size[0];
      int height = size[1];
      CameraFrame camera =
          new CameraFrame(BenchNative.sceneNV21(width, height), width, height, size[2]);
      String name = width + "x" + height + "/" + size[2];
      Floor.run(quick, camera, name, threads, report);
      int outStride = 4 * height;
      ByteBuffer libraryOut = ByteBuffer.allocateDirect(outStride * width);
      ByteBuffer javaOut = ByteBuffer.allocateDirect(outStride * width);
      try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
        Library library = new Library(processor, pool, camera, libraryOut, outStride);
        OpenCvJavaCameraPath peer = new OpenCvJavaCameraPath(camera, javaOut, outStride, DEGREES);
        for (Mode mode : MODES) {
          checkSameOutput(library, peer, mode, name, threads);
          Frame libraryFrame = () -> library.run(mode.featureType);
          Frame peerFrame = () -> peer.run(mode.featureType);
          LongSupplier libraryTime = () -> time(libraryFrame);
          LongSupplier peerTime = () -> time(peerFrame);
          timing.warmUp(libraryTime, peerTime);
          Cost libraryCost = Cost.of(counted, libraryFrame);
          Cost javaCost = Cost.of(counted, peerFrame);
          AlternatingRounds.Result times = timing.measure(libraryTime, peerTime);
          report.say("  %-8s %-14s library %8.3f ms  OpenCV-Java %8.3f ms  ratio %.3f "
                  + "(rounds %.3f to %.3f)  Java bytes/frame %s / %s  large native "
                  + "allocations/frame %s / %s  JNI calls/frame %d / %d",
              mode.name, name, times.library.median() / 1e6, times.peer.median() / 1e6,
              times.ratios.median(), times.ratios.min(), times.ratios.max(),
              libraryCost.javaBytes(), javaCost.javaBytes(), libraryCost.largeAllocations(),
              javaCost.largeAllocations(), libraryCost.jniCalls, javaCost.jniCalls);
          report.record("frame", mode.name, name, threads, times.library.median(),
              times.peer.median(), "same", times.ratios.median(), times.ratios.min(),
              times.ratios.max(), libraryCost.javaBytes(), javaCost.javaBytes(),
              libraryCost.largeAllocations(), javaCost.largeAllocations(), libraryCost.jniCalls,
              javaCost.jniCalls);
        }
        peer.release();
      }
    }
  }

  /**
   * Timing different work would be worthless: the two must agree on every byte first. OpenCV-Java
   * decodes the samples as studio range, so the library's frame says it is for the check; the
   * timed frames are the default full range, the same work in a different matrix.
   */
  static void checkSameOutput(
      Library library, OpenCvJavaCameraPath peer, Mode mode, String size, int threads) {
    library.run(mode.featureType, YuvRange.STUDIO);
    peer.run(mode.featureType);
    if (!library.out.equals(peer.out())) {
      throw new IllegalStateException("whole frame, " + mode.name + " at " + size + " on " + threads
          + " OpenCV thread(s): the library and OpenCV-Java give different RGBA bytes");
    }
  }

  /** One frame of either side; returns the JNI calls it made. */
  interface Frame {
    int run();
  }

  static long time(Frame frame) {
    long start = System.nanoTime();
    frame.run();
    return System.nanoTime() - start;
  }

  /** The library's side: three calls per frame into buffers made once. */
  static final class Library {
    private final Processor processor;
    private final ImagePool pool;
    private final CameraFrame camera;
    final ByteBuffer out;
    private final int outStride;

    Library(
        Processor processor, ImagePool pool, CameraFrame camera, ByteBuffer out, int outStride) {
      this.processor = processor;
      this.pool = pool;
      this.camera = camera;
      this.out = out;
      this.outStride = outStride;
    }

    int run(int featureType) {
      return run(featureType, YuvRange.FULL);
    }

    int run(int featureType, YuvRange range) {
      camera.addTo(pool, INDEX, range);
      int calls = 2;
      if (featureType >= 0) {
        processor.processImage(INDEX, pool, featureType);
        calls++;
      }
      pool.readRgba(INDEX, out, outStride, DEGREES);
      return calls;
    }
  }

  /** What one side allocates and calls per frame, over a run of frames after warm-up. */
  static final class Cost {
    final double javaBytesPerFrame;
    final double largePerFrame;
    final int jniCalls;

    private Cost(double javaBytesPerFrame, double largePerFrame, int jniCalls) {
      this.javaBytesPerFrame = javaBytesPerFrame;
      this.largePerFrame = largePerFrame;
      this.jniCalls = jniCalls;
    }

    static Cost of(int frames, Frame frame) {
      com.sun.management.ThreadMXBean threads =
          (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
      long thread = Thread.currentThread().getId();
      long large = BenchNative.largeAllocations();
      long bytes = threads.getThreadAllocatedBytes(thread);
      int calls = 0;
      for (int i = 0; i < frames; i++) {
        calls = frame.run();
      }
      long javaBytes = threads.getThreadAllocatedBytes(thread) - bytes;
      long largeCount = BenchNative.largeAllocations() - large;
      return new Cost((double) javaBytes / frames,
          large < 0 ? Double.NaN : (double) largeCount / frames, calls);
    }

    String javaBytes() {
      return String.format(java.util.Locale.ROOT, "%.0f", javaBytesPerFrame);
    }

    String largeAllocations() {
      return Double.isNaN(largePerFrame)
          ? "n/a"
          : String.format(java.util.Locale.ROOT, "%.2f", largePerFrame);
    }
  }
}
