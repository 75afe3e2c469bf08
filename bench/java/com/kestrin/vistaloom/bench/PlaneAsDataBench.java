package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.demo.CameraFrame;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.util.Arrays;
import java.util.Locale;
import java.util.Random;
import java.util.function.LongSupplier;

/**
 * The overlays' results as numbers straight from the camera's Y plane, with no pool at all: the
 * plane forms of findLines and findCircles on the direct Y buffer where it lies, default options,
 * rotation 90. Per OpenCV thread count ({@link Processor#setThreads}, which holds for the peer too,
 * since both call the same OpenCV in this process) and size, against OpenCV-Java as data ({@link
 * OpenCvJavaAsData}); at the region size also a centred region of a quarter of the frame's area
 * (half the width by half the height) against the whole frame, through the same plane form.
 *
 * <p>Each comparison first checks that the library finds what the peer finds, value for value
 * (for the region, a peer over the same region), or the run stops there. The ratios are the
 * medians of rounds of alternate frames ({@link AlternatingRounds}), each round after the heap has
 * been moved and the peer's reused Mats let go of, so that the rounds draw different places in
 * memory for what both sides allocate (docs/performance.md says why). Per frame it also counts the
 * Java bytes the thread allocated and the colour conversions of the pool's probe (when the counter
 * is preloaded, see bench-java.sh), of which there should be none: no frame is stored.
 */
final class PlaneAsDataBench {
  /** Library / OpenCV-Java as data, at every size and thread count. */
  static final double PEER_TARGET = 1.00;
  /** A centred quarter of the frame / the whole frame, at the region size. */
  static final double REGION_TARGET = 0.35;

  private static final String[] MODES = {"lines", "circles"};
  private static final int DEGREES = 90;
  private static final Framing WHOLE = Framing.rotated(DEGREES);
  private static final int ROOM = 4 * 4096;
  /** A round's heap shift is up to this many 64 KiB blocks (see {@link BenchNative#shiftHeap}). */
  private static final int SHIFT_BLOCKS = 48;

  private PlaneAsDataBench() {}

  /** What a run measures: sizes are {width, height, row stride}, regionSize one of them. */
  static final class Plan {
    final int[][] sizes;
    final int[] threadCounts;
    final int[] regionSize;

    Plan(int[][] sizes, int[] threadCounts, int[] regionSize) {
      this.sizes = sizes;
      this.threadCounts = threadCounts;
      this.regionSize = regionSize;
    }
  }

  static void run(boolean quick, Plan plan, Report report) {
    int threadsBefore = Processor.threads();
    try {
      for (int threads : plan.threadCounts) {
        Processor.setThreads(threads);
        compare(quick, plan, threads, report);
      }
    } finally {
      Processor.setThreads(threadsBefore);
      BenchNative.shiftHeap(0);
    }
  }

  /** How one plane-form call is made: whole frame or region. */
  private static final class Finder {
    private final Processor processor;
    private final CameraFrame camera;
    private final Framing framing;
    final IntBuffer segments = results().asIntBuffer();
    final FloatBuffer circles = results().asFloatBuffer();

    Finder(Processor processor, CameraFrame camera, Framing framing) {
      this.processor = processor;
      this.camera = camera;
      this.framing = framing;
    }

    private static ByteBuffer results() {
      return ByteBuffer.allocateDirect(4 * ROOM).order(ByteOrder.nativeOrder());
    }

    int find(boolean lines) {
      return lines ? processor.findLines(camera.width, camera.height, camera.y, camera.rowStride,
                 framing, LineOptions.DEFAULTS, segments)
                   : processor.findCircles(camera.width, camera.height, camera.y, camera.rowStride,
                       framing, CircleOptions.DEFAULTS, circles);
    }
  }

  private static void compare(boolean quick, Plan plan, int threads, Report report) {
    AlternatingRounds timing = new AlternatingRounds(quick);
    int counted = quick ? 3 : 30;
    // Fixed, so that a rerun draws the same shifts.
    Random shifts = new Random(threads);
    report.say("As data from the Y plane where it lies (plane forms, no pool; rotation %d), OpenCV "
            + "on %d thread(s): library vs OpenCV-Java as data (target <= %.2f), and a centred "
            + "quarter of the frame vs the whole frame (target <= %.2f); medians of alternate "
            + "frames, the ratio is the median of %d rounds' ratios:",
        DEGREES, threads, PEER_TARGET, REGION_TARGET, timing.rounds);
    for (int[] size : plan.sizes) {
      int width = size[0];
      int height = size[1];
      CameraFrame camera =
          new CameraFrame(BenchNative.sceneNV21(width, height), width, height, size[2]);
      String name = width + "x" + height + "/" + size[2];
      boolean withRegion = Arrays.equals(size, plan.regionSize);
      int cropWidth = width / 2;
      int cropHeight = height / 2;
      int cropX = (width - cropWidth) / 2;
      int cropY = (height - cropHeight) / 2;
      try (Processor processor = new Processor()) {
        Finder whole = new Finder(processor, camera, WHOLE);
        Finder region = new Finder(
            processor, camera, Framing.of(cropX, cropY, cropWidth, cropHeight, DEGREES, false));
        OpenCvJavaAsData peer = new OpenCvJavaAsData(camera);
        OpenCvJavaAsData regionPeer =
            new OpenCvJavaAsData(camera, cropX, cropY, cropWidth, cropHeight);
        for (String mode : MODES) {
          boolean lines = mode.equals("lines");
          checkSame("whole frame, " + mode + " at " + name, lines, whole, peer);
          WholeFrameBench.Frame libraryFrame = () -> {
            whole.find(lines);
            return 1;
          };
          WholeFrameBench.Frame peerFrame = () -> {
            peer.find(lines);
            return 0;
          };
          LongSupplier libraryTime = () -> WholeFrameBench.time(libraryFrame);
          LongSupplier peerTime = () -> WholeFrameBench.time(peerFrame);
          timing.warmUp(libraryTime, peerTime);
          Counts libraryCounts = Counts.of(counted, libraryFrame);
          AlternatingRounds.Result vsPeer = timing.measure(libraryTime, peerTime, () -> {
            peer.dropBuffers();
            BenchNative.shiftHeap(shifts.nextInt(SHIFT_BLOCKS + 1));
          });
          report.say("  %-8s %-14s plane form %7.3f ms  OpenCV-Java %7.3f ms  ratio %.3f "
                  + "(rounds %.3f to %.3f), target <= %.2f: %s  Java bytes/frame %s  colour "
                  + "conversions/frame %s",
              mode, name, vsPeer.library.median() / 1e6, vsPeer.peer.median() / 1e6,
              vsPeer.ratios.median(), vsPeer.ratios.min(), vsPeer.ratios.max(), PEER_TARGET,
              verdict(vsPeer, PEER_TARGET), libraryCounts.javaBytes, libraryCounts.conversions);
          report.record("plane", mode, name, threads, vsPeer.library.median(), vsPeer.peer.median(),
              vsPeer.ratios.median(), vsPeer.ratios.min(), vsPeer.ratios.max(), PEER_TARGET,
              libraryCounts.javaBytes, libraryCounts.conversions);
          if (!withRegion) {
            continue;
          }

          String regionName = cropWidth + "x" + cropHeight + "+" + cropX + "+" + cropY;
          checkSame(
              "region " + regionName + ", " + mode + " at " + name, lines, region, regionPeer);
          WholeFrameBench.Frame regionFrame = () -> {
            region.find(lines);
            return 1;
          };
          LongSupplier regionTime = () -> WholeFrameBench.time(regionFrame);
          timing.warmUp(regionTime, libraryTime);
          Counts regionCounts = Counts.of(counted, regionFrame);
          AlternatingRounds.Result vsWhole = timing.measure(regionTime, libraryTime,
              () -> BenchNative.shiftHeap(shifts.nextInt(SHIFT_BLOCKS + 1)));
          report.say("  %-8s %-14s region %s %7.3f ms  whole frame %7.3f ms  ratio %.3f "
                  + "(rounds %.3f to %.3f), target <= %.2f: %s  Java bytes/frame %s  colour "
                  + "conversions/frame %s",
              mode, name, regionName, vsWhole.library.median() / 1e6, vsWhole.peer.median() / 1e6,
              vsWhole.ratios.median(), vsWhole.ratios.min(), vsWhole.ratios.max(), REGION_TARGET,
              verdict(vsWhole, REGION_TARGET), regionCounts.javaBytes, regionCounts.conversions);
          report.record("region", mode, name, threads, vsWhole.library.median(),
              vsWhole.peer.median(), vsWhole.ratios.median(), vsWhole.ratios.min(),
              vsWhole.ratios.max(), REGION_TARGET, regionCounts.javaBytes, regionCounts.conversions,
              regionName);
        }
        peer.release();
        regionPeer.release();
      }
    }
  }

  /**
   * "met" when the median of the rounds' ratios is at or below the target, as the other Java
   * comparisons count it; docs/performance.md calls a target whose range over runs spans it parity.
   */
  static String verdict(AlternatingRounds.Result result, double target) {
    return result.ratios.median() <= target ? "met" : "missed";
  }

  /** Timing different work would be worthless: both must find the same, value for value. */
  private static void checkSame(String what, boolean lines, Finder library, OpenCvJavaAsData peer) {
    int count = library.find(lines);
    peer.find(lines);
    boolean same = lines ? peer.sameSegments(count, library.segments)
                         : peer.sameCircles(count, library.circles);
    if (!same) {
      throw new IllegalStateException("plane form, " + what
          + ": the library and OpenCV-Java find different results (library " + count + ", peer "
          + peer.count + ")");
    }
  }

  /** What a frame of one side leaves behind, over a run of frames after warm-up. */
  private static final class Counts {
    final String javaBytes;
    final String conversions;

    private Counts(String javaBytes, String conversions) {
      this.javaBytes = javaBytes;
      this.conversions = conversions;
    }

    static Counts of(int frames, WholeFrameBench.Frame frame) {
      long before = BenchNative.colourConversions();
      WholeFrameBench.Cost cost = WholeFrameBench.Cost.of(frames, frame);
      long after = BenchNative.colourConversions();
      String conversions = before < 0
          ? "n/a"
          : String.format(Locale.ROOT, "%.2f", (double) (after - before) / frames);
      return new Counts(cost.javaBytes(), conversions);
    }
  }
}
