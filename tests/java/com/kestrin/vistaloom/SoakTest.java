package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import com.kestrin.vistaloom.testing.NativeTestSupport;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * An app's hours of camera frames, compressed: long runs of valid frames, refused frames, unknown
 * feature types and zero handles, and of processors created and closed. Every expected exception
 * must arrive and no other, the VM must survive, and once warmed up the bytes in use on the C heap
 * (glibc's count, over all arenas) must grow by less than {@link #MAX_GROWTH_PER_CALL} bytes per
 * call, plus {@link #SLACK_BYTES} once: a leak of one 32-byte object per call, planted on purpose,
 * fails that bound. The slack is the VM's own: between two readings its threads' use of the C heap
 * moves by up to a few tens of kilobytes whatever the calls do (27 KB seen in an emulated run of
 * 10,000 calls), which a per-call bound alone would count against the shorter runs.
 *
 * <p>The system property {@code vistaloom.soak.iterations} sets the length of each run (default
 * 100000), so that a run under an emulator can use fewer. Tagged, because it runs in a VM of its
 * own with a fixed heap and a fixed number of malloc arenas (tests/java/CMakeLists.txt).
 */
@Tag("soak")
class SoakTest {
  private static final int ITERATIONS = Integer.getInteger("vistaloom.soak.iterations", 100_000);
  private static final long MAX_GROWTH_PER_CALL = 2;
  private static final long SLACK_BYTES = 64 << 10;
  private static final int PLANTED_LEAK_BYTES = 32;
  private static final int WIDTH = 32;
  private static final int HEIGHT = 24;
  private static final int VALID = 0;
  private static final int REFUSED = 1;
  private static final int[] FEATURE_TYPES = {
      Processor.DETECT_CANNY, Processor.DETECT_HOUGH_LINES, Processor.DETECT_HOUGH_CIRCLES};
  private static final int[] UNKNOWN_TYPES = {3, -1, 7, Integer.MIN_VALUE, Integer.MAX_VALUE};

  // What each kind of call must end in, counted: processed, IllegalArgumentException, silently
  // ignored, NullPointerException for a zero processor, NullPointerException for a zero pool.
  private static final int KINDS = 5;

  private static final Runnable NO_LEAK = () -> {};

  @Test
  void mixedCallsRaiseExactlyTheExpectedExceptionsAndKeepMemoryFlat() {
    long[] live = mixedCallsAfterWarmUp(NO_LEAK);
    assertMemoryFlat("mixed calls", live[0], live[1]);
  }

  @Test
  void creatingAndClosingProcessorsKeepsMemoryFlat() {
    createAndClose(warmUp());
    long before = NativeTestSupport.settledLiveNativeBytes();
    createAndClose(ITERATIONS);
    long after = NativeTestSupport.settledLiveNativeBytes();
    assertMemoryFlat("processors created and closed", before, after);
  }

  /** The mixed run with a planted leak of 32 bytes per call must fail the soak's bound. */
  @Test
  void aLeakOf32BytesPerCallFailsTheBound() {
    long[] live = mixedCallsAfterWarmUp(() -> NativeTestSupport.leak(PLANTED_LEAK_BYTES));
    assumeTrue(live[0] >= 0 && live[1] >= 0, "live native bytes cannot be read here");
    report("mixed calls, 32 bytes leaked per call", live[0], live[1]);
    assertFalse(withinBound(live[0], live[1]), "the planted leak passed the soak's bound");
  }

  /**
   * Warms up, then makes ITERATIONS mixed calls, each followed by {@code perCall}, and checks how
   * they ended; returns the bytes in use on the C heap before and after them.
   */
  private static long[] mixedCallsAfterWarmUp(Runnable perCall) {
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      byte[] nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 3);
      long processorHandle = vistaloomJNI.new_Processor();
      try {
        mixedCalls(pool, processor, processorHandle, nv21, warmUp(), NO_LEAK);
        long before = NativeTestSupport.settledLiveNativeBytes();
        int[] outcomes = mixedCalls(pool, processor, processorHandle, nv21, ITERATIONS, perCall);
        long after = NativeTestSupport.settledLiveNativeBytes();
        assertArrayEquals(expectedOutcomes(ITERATIONS), outcomes);
        return new long[] {before, after};
      } finally {
        vistaloomJNI.delete_Processor(processorHandle);
      }
    }
  }

  private static int warmUp() {
    return Math.max(1000, ITERATIONS / 5);
  }

  /** Returns how many calls ended each way, indexed as KINDS describes; runs after each call. */
  private static int[] mixedCalls(ImagePool pool, Processor processor, long processorHandle,
      byte[] nv21, int calls, Runnable after) {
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
            // The pool refuses the frame as it is stored; processing then finds none.
            try {
              putRefusedFrame(poolHandle, round);
            } catch (IllegalArgumentException expected) {
              outcomes[1]++;
            }
            processor.processImage(REFUSED, pool, FEATURE_TYPES[round % FEATURE_TYPES.length]);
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
        after.run();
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
        NativeTestSupport.putFrame(poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_8UC1,
            HEIGHT, WIDTH, NativeTestSupport.CV_8UC4);
        break;
      case 1:
        NativeTestSupport.putFrame(poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_16UC1,
            HEIGHT, WIDTH, NativeTestSupport.CV_8UC3);
        break;
      default:
        NativeTestSupport.putFrame(poolHandle, REFUSED, HEIGHT, WIDTH, NativeTestSupport.CV_8UC1,
            WIDTH, HEIGHT, NativeTestSupport.CV_8UC3);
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

  private static void assertMemoryFlat(String what, long before, long after) {
    assumeTrue(before >= 0 && after >= 0, "live native bytes cannot be read here");
    report(what, before, after);
    assertTrue(withinBound(before, after),
        what + ": the C heap grew by " + (after - before) + " bytes over " + ITERATIONS + " calls");
  }

  private static boolean withinBound(long before, long after) {
    return after - before < SLACK_BYTES + MAX_GROWTH_PER_CALL * ITERATIONS;
  }

  private static void report(String what, long before, long after) {
    System.out.printf(
        "soak, %s: %d calls, C heap in use %d -> %d bytes (%+d, %.2f per call, bound %d per call"
            + " and %d once)%n",
        what, ITERATIONS, before, after, after - before, (after - before) / (double) ITERATIONS,
        MAX_GROWTH_PER_CALL, SLACK_BYTES);
  }
}
