package com.kestrin.vistaloom.bench;

import java.util.ArrayList;
import java.util.List;
import org.opencv.core.Core;

/**
 * Runs the Java benchmarks. Arguments: any of {@code jni}, {@code peer}, {@code frame}, {@code
 * data}, {@code throughput} (all five when none is named), and {@code plane} for the part of
 * {@code data} that reads the Y plane where it lies, alone; {@code --quick} for a run of a few
 * calls that only shows everything still works; {@code --opencv-threads=N} for OpenCV's worker
 * threads (default 1, 0 keeps OpenCV's own choice; the whole frame and the plane forms run on 1 and
 * on 4 threads whatever it says); {@code --seconds=S} for the length of each paced stream of the
 * whole frame (default 10);
 * {@code --records=FILE} to write the results as tab-separated records.
 */
public final class BenchMain {
  private BenchMain() {}

  public static void main(String[] args) throws Exception {
    boolean quick = false;
    int opencvThreads = 1;
    double streamSeconds = 10;
    String records = null;
    List<String> parts = new ArrayList<>();
    for (String arg : args) {
      if (arg.equals("--quick")) {
        quick = true;
      } else if (arg.startsWith("--opencv-threads=")) {
        opencvThreads = Integer.parseInt(arg.substring("--opencv-threads=".length()));
      } else if (arg.startsWith("--seconds=")) {
        streamSeconds = Double.parseDouble(arg.substring("--seconds=".length()));
      } else if (arg.startsWith("--records=")) {
        records = arg.substring("--records=".length());
      } else if (List.of("jni", "peer", "frame", "data", "plane", "throughput").contains(arg)) {
        parts.add(arg);
      } else {
        System.err.println("unknown argument: " + arg);
        System.exit(2);
      }
    }
    if (parts.isEmpty()) {
      parts = List.of("jni", "peer", "frame", "data", "throughput");
    }

    // OpenCV's Java bindings and the library share one libopencv_core in this process, so the
    // thread setting applies to both alike.
    System.loadLibrary(Core.NATIVE_LIBRARY_NAME);
    if (opencvThreads > 0) {
      Core.setNumThreads(opencvThreads);
    }
    Report report = new Report();
    report.say("Java %s (%s), OpenCV %s with %d thread(s), %d processors%s",
        System.getProperty("java.version"), System.getProperty("java.vm.name"), Core.VERSION,
        Core.getNumThreads(), Runtime.getRuntime().availableProcessors(),
        quick ? ", quick run: the figures mean nothing" : "");

    int[][] peerSizes = quick ? new int[][] {{640, 480}} : new int[][] {{640, 480}, {1280, 720}};
    // Camera frames with the row strides a device pads these widths to.
    int[][] cameraSizes = quick
        ? new int[][] {{640, 480, 704}}
        : new int[][] {{640, 480, 704}, {1280, 720, 1344}, {1920, 1080, 1984}};
    WholeFrameBench.Plan framePlan = new WholeFrameBench.Plan(cameraSizes, new int[] {1, 4},
        quick ? cameraSizes[0] : new int[] {1280, 720, 1344}, quick ? 0.2 : streamSeconds);
    PlaneAsDataBench.Plan planePlan = new PlaneAsDataBench.Plan(
        cameraSizes, new int[] {1, 4}, quick ? cameraSizes[0] : new int[] {1280, 720, 1344});
    for (String part : parts) {
      switch (part) {
        case "jni":
          JniCallBench.run(quick, report);
          break;
        case "peer":
          PeerBench.run(quick, peerSizes, report);
          break;
        case "frame":
          WholeFrameBench.run(quick, framePlan, report);
          break;
        case "data":
          AsDataBench.run(quick, cameraSizes, report);
          PlaneAsDataBench.run(quick, planePlan, report);
          break;
        case "plane":
          PlaneAsDataBench.run(quick, planePlan, report);
          break;
        default:
          ThroughputBench.run(
              quick, 640, 480, quick ? new int[] {1, 2} : new int[] {1, 2, 4}, report);
          break;
      }
    }
    if (records != null) {
      report.writeRecords(records);
    }
  }
}
