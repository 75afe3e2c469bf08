package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Paths;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * An app's hours of camera frames, compressed: long runs of valid frames, refused frames, unknown
 * feature types and zero handles, and of processors created and closed. Every expected exception
 * must arrive and no other, the VM must survive, and once warmed up the process's resident memory
 * must stay within a few megabytes, which a native leak of even a few dozen bytes per call exceeds.
 *
 * <p>The system property {@code vistaloom.soak.iterations} sets the length of each run (default
 * 100000), so that a run under an emulator can use fewer. Tagged, because it runs in a VM of its
 * own whose heap cannot grow (tests/java/CMakeLists.txt).
 */
@Tag("soak")
class SoakTest {
  private static final int ITERATIONS = Integer.getInteger("vistaloom.soak.iterations", 100_000);
  private static final long MAX_GROWTH_KB = 5 * 1024;
  private static final int WIDTH = 32;
  private static final int HEIGHT = 24;
  private static final int VALID = 0;
  private static final int REFUSED = 1;
  private static final int[] FEATURE_TYPES = {
    Processor.DETECT_CANNY, Processor.DETECT_HOUGH_LINES, Processor.DETECT_HOUGH_CIRCLES
  };
  private static final int[] UNKNOWN_TYPES = {3, -1, 7, Integer.MIN_VALUE, Integer.MAX_VALUE};

  // What each kind of call must end in, counted: processed, IllegalArgumentException, silently
  // ignored, NullPointerException for a zero processor, NullPointerException for a zero pool.
  private static final int KINDS = 5;

  @Test
  void mixedCallsRaiseExactlyTheExpectedExceptionsAndKeepMemoryFlat() {
    try (ImagePool pool = new ImagePool();
        Processor processor = new Processor()) {
      byte[] nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 3);
      long processorHandle = vistaloomJNI.new_Processor();
      try {
        mixedCalls(pool, processor, processorHandle, nv21, warmUp());
        long before = settledRssKb();
        int[] outcomes = mixedCalls(pool, processor, processorHandle, nv21, ITERATIONS);
        long after = settledRssKb();

        assertArrayEquals(expectedOutcomes(ITERATIONS), outcomes);
        assertMemoryFlat("mixed calls", before, after);
      } finally {
        vistaloomJNI.delete_Processor(processorHandle);
      }
    }
  }

  @Test
  void creatingAndClosingProcessorsKeepsMemoryFlat() {
    createAndClose(warmUp());
    long before = settledRssKb();
    createAndClose(ITERATIONS);
    long after = settledRssKb();
    assertMemoryFlat("processors created and closed", before, after);
  }

  private static int warmUp() {
    return Math.max(1000, ITERATIONS / 5);
  }

  /** Returns how many calls ended each way, indexed as KINDS describes. */
  private static int[] mixedCalls(
      ImagePool pool, Processor processor, long processorHandle, byte[] nv21, int calls) {
    int[] outcomes = new int[KINDS];
    long poolHandle = pool.acquireHandle();
    try {
      for (int i = 0; i < calls; i++) {
        int round = i / KINDS;
        switch (i % KINDS) {
          case 0:
            pool.addNV21Frame(VALID, nv21, WIDTH, HEIGHT);
            processor.processImage(VALID, pool, FEATURE_TYPES[round % FEATURE_TYPES.length]);
            outcomes[0]++;
            break;
          case 1:
            putRefusedFrame(poolHandle, round);
            try {
              processor.processImage(REFUSED, pool, FEATURE_TYPES[round % FEATURE_TYPES.length]);
            } catch (IllegalArgumentException expected) {
              outcomes[1]++;
            }
            break;
          case 2:
            processor.processImage(VALID, pool, UNKNOWN_TYPES[round % UNKNOWN_TYPES.length]);
            outcomes[2]++;
            break;
          case 3:
            try {
              vistaloomJNI.Processor_processImage(0, null, VALID, poolHandle, pool, 0);
            } catch (NullPointerException expected) {
              outcomes[3]++;
            }
            break;
          default:
            vistaloomJNI.delete_Processor(0);
            try {
              vistaloomJNI.Processor_processImage(processorHandle, null, VALID, 0, null, 0);
            } catch (NullPointerException expected) {
              outcomes[4]++;
            }
            break;
        }
      }
    } finally {
      pool.releaseHandle();
    }
    return outcomes;
  }

  // A different reason for refusal each round: four channels, 16-bit grey, sizes that disagree.
  private static void putRefusedFrame(long poolHandle, int round) {
    switch (round % 3) {
      case 0:
        NativeTestSupport.putFrame(
            poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_8UC1, HEIGHT, WIDTH,
            NativeTestSupport.CV_8UC4);
        break;
      case 1:
        NativeTestSupport.putFrame(
            poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_16UC1, HEIGHT, WIDTH,
            NativeTestSupport.CV_8UC3);
        break;
      default:
        NativeTestSupport.putFrame(
            poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_8UC1, WIDTH, HEIGHT,
            NativeTestSupport.CV_8UC3);
        break;
    }
  }

  private static int[] expectedOutcomes(int calls) {
    int[] outcomes = new int[KINDS];
    for (int kind = 0; kind < KINDS; kind++) {
      outcomes[kind] = calls / KINDS + (kind < calls % KINDS ? 1 : 0);
    }
    return outcomes;
  }

  private static void createAndClose(int count) {
    for (int i = 0; i < count; i++) {
      Processor processor = new Processor();
      processor.close();
      assertTrue(processor.isClosed());
    }
  }

  private static void assertMemoryFlat(String what, long beforeKb, long afterKb) {
    assumeTrue(beforeKb > 0 && afterKb > 0, "resident memory cannot be read here");
    long growthKb = afterKb - beforeKb;
    System.out.printf(
        "soak, %s: %d iterations, resident memory %d kB -> %d kB (%+d kB)%n",
        what, ITERATIONS, beforeKb, afterKb, growthKb);
    assertTrue(
        growthKb < MAX_GROWTH_KB,
        what + ": resident memory grew by " + growthKb + " kB over " + ITERATIONS + " iterations");
  }

  /** VmRSS after the collector has had the chance to give back what it can; -1 if unknown. */
  private static long settledRssKb() {
    for (int i = 0; i < 3; i++) {
      System.gc();
      try {
        Thread.sleep(50);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
        break;
      }
    }
    try {
      for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
        if (line.startsWith("VmRSS:")) {
          return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
      }
    } catch (IOException | NumberFormatException e) {
      return -1;
    }
    return -1;
  }
}
