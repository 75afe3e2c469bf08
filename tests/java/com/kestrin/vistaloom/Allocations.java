package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.management.ManagementFactory;

/** Whether calls allocate on the Java heap, as the calling thread's own count tells. */
final class Allocations {
  /** A call whose Java allocation is counted; it may throw, which fails the count. */
  interface Call {
    void run() throws Exception;
  }

  private static final int CALLS = 1000;
  private static final int ROUNDS = 3;
  // The smallest Java object takes 16 bytes, so a round of CALLS calls that allocates less than
  // this made no allocation of its own.
  private static final long BOUND = 1024;

  private Allocations() {}

  /**
   * Runs each call 1000 times to warm it, then counts rounds of 1000 more: it allocates nothing if
   * one of three rounds stays under 1024 bytes. A call that allocates does so in every round; the
   * VM's own once-off work on the calling thread (compiling, deoptimising, loading a class), which
   * an emulated run spreads over a longer time, lands in one round at most.
   */
  static void assertNone(String[] names, Call... calls) {
    com.sun.management.ThreadMXBean threads =
        (com.sun.management.ThreadMXBean) ManagementFactory.getThreadMXBean();
    for (int c = 0; c < calls.length; c++) {
      over(threads, calls[c]);
      long fewest = Long.MAX_VALUE;
      for (int round = 0; round < ROUNDS && fewest >= BOUND; round++) {
        fewest = Math.min(fewest, over(threads, calls[c]));
      }
      assertTrue(fewest < BOUND,
          names[c] + " allocated at least " + fewest + " bytes in each round of " + CALLS
              + " calls");
    }
  }

  private static long over(com.sun.management.ThreadMXBean threads, Call call) {
    long before = threads.getCurrentThreadAllocatedBytes();
    try {
      for (int i = 0; i < CALLS; i++) {
        call.run();
      }
    } catch (Exception e) {
      throw new AssertionError(e);
    }
    return threads.getCurrentThreadAllocatedBytes() - before;
  }
}
