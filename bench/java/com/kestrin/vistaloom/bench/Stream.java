package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.demo.CameraFrame;
import java.io.IOException;
import java.lang.management.GarbageCollectorMXBean;
import java.lang.management.ManagementFactory;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.concurrent.locks.LockSupport;

/**
 * A camera's stream: one frame every 1/30 s for a number of seconds, each side in a run of its
 * own, as an app would run it, so that what a frame leaves behind (garbage, memory) adds up where
 * it can be seen. Prints per mode and side the frame times (p50, p99, max), the collections and
 * their time during the run, the Java bytes the thread allocated and how far the process's
 * resident memory grew. Both sides must give the same RGBA bytes first.
 */
final class Stream {
  private static final long PERIOD_NANOS = 1_000_000_000L / 30;

  private Stream() {}

  static void run(boolean quick, int[] size, int threads, double seconds, Report report) {
    int width = size[0];
    int height = size[1];
    CameraFrame camera =
        new CameraFrame(BenchNative.sceneNV21(width, height), width, height, size[2]);
    String name = width + "x" + height + "/" + size[2];
    int frames = Math.max(2, (int) Math.round(seconds * 30));
    report.say("Paced stream, 30 frames/s for %.1f s per mode and side, %s, OpenCV on %d "
            + "thread(s), library and OpenCV-Java in separate runs:",
        seconds, name, threads);
    int outStride = 4 * height;
    ByteBuffer libraryOut = ByteBuffer.allocateDirect(outStride * width);
    ByteBuffer javaOut = ByteBuffer.allocateDirect(outStride * width);
    try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
      WholeFrameBench.Library library =
          new WholeFrameBench.Library(processor, pool, camera, libraryOut, outStride);
      OpenCvJavaCameraPath peer = new OpenCvJavaCameraPath(camera, javaOut, outStride, 90);
      for (WholeFrameBench.Mode mode : WholeFrameBench.MODES) {
        WholeFrameBench.checkSameOutput(library, peer, mode, name, threads);
        WholeFrameBench.Frame[] sides = {
            () -> library.run(mode.featureType), () -> peer.run(mode.featureType)};
        String[] sideNames = {"library", "OpenCV-Java"};
        for (int side = 0; side < sides.length; side++) {
          Result result = stream(sides[side], quick ? 2 : 30, frames);
          report.say("  %-8s %-12s frames %d  p50 %.3f ms  p99 %.3f ms  max %.3f ms  "
                  + "collections %d (%d ms)  Java bytes %d  resident memory %+d KiB",
              mode.name, sideNames[side], frames, result.times.median() / 1e6,
              result.times.quantile(0.99) / 1e6, result.times.max() / 1e6, result.collections,
              result.collectionMillis, result.javaBytes, result.residentGrowthKiB);
          report.record("stream", sideNames[side], mode.name, name, threads, frames,
              result.times.median(), result.times.quantile(0.99), result.times.max(),
              result.collections, result.collectionMillis, result.javaBytes,
              result.residentGrowthKiB);
        }
      }
      peer.release();
    }
  }

  private static final class Result {
    // Room for every frame, so that the samples allocate nothing while the stream runs.
    final Samples times;
    long collections;
    long collectionMillis;
    long javaBytes;
    long residentGrowthKiB;

    Result(int frames) {
      times = new Samples(frames);
    }
  }

  private static Result stream(WholeFrameBench.Frame frame, int warmup, int frames) {
    for (int i = 0; i < warmup; i++) {
      frame.run();
    }
    com.sun.management.ThreadMXBean threadBean =
        (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
    long thread = Thread.currentThread().getId();
    Result result = new Result(frames);
    long residentBefore = residentKiB();
    long collectionsBefore = collections(false);
    long collectionMillisBefore = collections(true);
    long bytesBefore = threadBean.getThreadAllocatedBytes(thread);
    long next = System.nanoTime();
    for (int i = 0; i < frames; i++) {
      long start = System.nanoTime();
      frame.run();
      long end = System.nanoTime();
      result.times.add(end - start);
      next += PERIOD_NANOS;
      if (next > end) {
        LockSupport.parkNanos(next - end);
      } else {
        next = end; // late: the next frame comes when it comes, as from a camera
      }
    }
    result.javaBytes = threadBean.getThreadAllocatedBytes(thread) - bytesBefore;
    result.collections = collections(false) - collectionsBefore;
    result.collectionMillis = collections(true) - collectionMillisBefore;
    result.residentGrowthKiB = residentKiB() - residentBefore;
    return result;
  }

  /** Collections so far over all collectors, or the milliseconds they took. */
  private static long collections(boolean millis) {
    long sum = 0;
    for (GarbageCollectorMXBean collector : ManagementFactory.getGarbageCollectorMXBeans()) {
      sum += Math.max(0, millis ? collector.getCollectionTime() : collector.getCollectionCount());
    }
    return sum;
  }

  /** The process's resident memory (VmRSS), or 0 where /proc cannot tell. */
  private static long residentKiB() {
    try {
      for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
        if (line.startsWith("VmRSS:")) {
          return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
      }
    } catch (IOException | NumberFormatException e) {
      return 0;
    }
    return 0;
  }
}
