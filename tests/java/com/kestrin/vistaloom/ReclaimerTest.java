package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.lang.ref.WeakReference;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.BooleanSupplier;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Wrappers dropped without close(): their native objects are freed once the collector finds them
 * unreachable, never while a call on them still runs, and never a second time after close().
 *
 * <p>The system property {@code vistaloom.unclosed.pools} sets how many 640x480 pools the pool case
 * drops (default 2000, about 2.7 GB of frames at once), so that a 32-bit run can use fewer.
 */
@Timeout(value = 300, unit = TimeUnit.SECONDS)
class ReclaimerTest {
  private static final int POOLS = Integer.getInteger("vistaloom.unclosed.pools", 2000);
  private static final int PROCESSORS =
      Integer.getInteger("vistaloom.unclosed.processors", 1_000_000);
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final long FRAME_BYTES = WIDTH * HEIGHT * 3 / 2 + WIDTH * HEIGHT * 3;
  private static final long GIVE_UP_NANOS = TimeUnit.SECONDS.toNanos(120);

  /**
   * Live native bytes must come back to where they were: within 1 % of the frames dropped, and
   * within 4 MB for the processors, which are about 16 MB of small objects (the VM's own use of the
   * C heap moves by a few megabytes). Without the reclaimer all of it stays.
   */
  @ParameterizedTest(name = "{0}")
  @ValueSource(strings = {"pools with a frame each", "processors"})
  void unclosedObjectsAreFreedOnceUnreachable(String kind) {
    boolean pools = kind.startsWith("pools");
    long before = NativeTestSupport.settledLiveNativeBytes();
    assumeTrue(before >= 0, "live native bytes cannot be read here");
    byte[] nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 5);
    if (pools) {
      for (int i = 0; i < POOLS; i++) {
        new ImagePool().addNV21Frame(0, nv21, WIDTH, HEIGHT);
      }
    } else {
      for (int i = 0; i < PROCESSORS; i++) {
        new Processor();
      }
    }
    long dropped = liveBytes() - before;
    long allowed = pools ? POOLS * FRAME_BYTES / 100 : 4 << 20;
    long[] after = {Long.MAX_VALUE};
    boolean freed = awaitAfterGc(() -> {
      after[0] = liveBytes();
      return after[0] - before < allowed;
    });
    System.out.printf(
        "reclaimer, %s: live native bytes %d, %+d once dropped, %+d after collection%n", kind,
        before, dropped, after[0] - before);
    assertTrue(freed, kind + ": " + (after[0] - before) + " bytes still live after collection");
  }

  /**
   * A holder freed by close() is never freed again, whether it is closed once or twice before its
   * wrapper is collected; one that is never closed is freed once, by the reclaimer. A wrapper that
   * is never closed collected with it shows that the reclaimer has had its turn.
   */
  @Test
  void everyObjectIsFreedExactlyOnce() {
    AtomicInteger closedOnce = new AtomicInteger();
    AtomicInteger closedTwice = new AtomicInteger();
    AtomicInteger neverClosed = new AtomicInteger();
    List<WeakReference<Object>> wrappers = dropWrappers(closedOnce, closedTwice, neverClosed);

    assertTrue(awaitAfterGc(() -> neverClosed.get() > 0), "the unclosed object was not freed");
    for (WeakReference<Object> wrapper : wrappers) {
      assertTrue(wrapper.get() == null, "a wrapper was not collected");
    }
    assertEquals(1, closedOnce.get());
    assertEquals(1, closedTwice.get());
    assertEquals(1, neverClosed.get());
  }

  private static List<WeakReference<Object>> dropWrappers(
      AtomicInteger closedOnce, AtomicInteger closedTwice, AtomicInteger neverClosed) {
    Object first = new Object();
    Object second = new Object();
    Object third = new Object();
    new NativeHandle(first, "first", 1, handle -> closedOnce.incrementAndGet()).close();
    NativeHandle twice = new NativeHandle(second, "second", 2, h -> closedTwice.incrementAndGet());
    twice.close();
    twice.close();
    new NativeHandle(third, "third", 3, handle -> neverClosed.incrementAndGet());
    return List.of(
        new WeakReference<>(first), new WeakReference<>(second), new WeakReference<>(third));
  }

  /**
   * The collector may find a wrapper unreachable while a call on it still runs (its code no longer
   * needs the wrapper once it holds the handle). The reclaimer must then wait, as close() does,
   * until the call has released the handle.
   */
  @Test
  void aFreeByTheReclaimerWaitsForTheCallInProgress() throws Exception {
    AtomicInteger freesDuringCall = new AtomicInteger();
    AtomicInteger frees = new AtomicInteger();
    boolean[] inCall = {false};
    CountDownLatch inside = new CountDownLatch(1);
    CountDownLatch finish = new CountDownLatch(1);
    NativeHandle handle = heldHandle(inCall, frees, freesDuringCall);
    Thread call = new Thread(() -> {
      handle.acquire();
      synchronized (inCall) {
        inCall[0] = true;
      }
      inside.countDown();
      try {
        finish.await();
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
      synchronized (inCall) {
        inCall[0] = false;
      }
      handle.release();
    });
    call.start();
    inside.await();

    // The wrapper is gone; wait until the reclaimer has its reference and is blocked on the lock.
    boolean waiting = awaitAfterGc(ReclaimerTest::reclaimerWaitsInFree);
    boolean freedEarly = frees.get() > 0;
    finish.countDown();
    call.join();
    assertTrue(awaitAfterGc(() -> frees.get() > 0), "the object was never freed");

    assertFalse(freedEarly, "freed while the call held the handle");
    assertEquals(0, freesDuringCall.get());
    assertTrue(waiting, "the reclaimer never reached the held handle");
    assertEquals(1, frees.get());
  }

  private static NativeHandle heldHandle(
      boolean[] inCall, AtomicInteger frees, AtomicInteger freesDuringCall) {
    // Made here, so that nothing on the test's own stack still refers to the wrapper.
    Object wrapper = new Object();
    return new NativeHandle(wrapper, "held", 4, h -> {
      synchronized (inCall) {
        if (inCall[0]) {
          freesDuringCall.incrementAndGet();
        }
      }
      frees.incrementAndGet();
    });
  }

  private static boolean reclaimerWaitsInFree() {
    for (Thread thread : Thread.getAllStackTraces().keySet()) {
      if (thread.getName().equals("vistaloom-reclaimer")
          && thread.getState() == Thread.State.WAITING) {
        for (StackTraceElement frame : thread.getStackTrace()) {
          if (frame.getClassName().equals(NativeHandle.class.getName())
              && frame.getMethodName().equals("free")) {
            return true;
          }
        }
      }
    }
    return false;
  }

  /** Collects and waits until the condition holds; false if it still does not after 2 minutes. */
  static boolean awaitAfterGc(BooleanSupplier condition) {
    long start = System.nanoTime();
    while (!condition.getAsBoolean()) {
      if (System.nanoTime() - start > GIVE_UP_NANOS) {
        return false;
      }
      System.gc();
      try {
        Thread.sleep(20);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
        return false;
      }
    }
    return true;
  }

  private static long liveBytes() {
    return NativeTestSupport.liveNativeBytes();
  }
}
