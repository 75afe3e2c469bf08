package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.PoolHold;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.Tag;
import org.junit.jupiter.api.Test;

/**
 * An intake of frame 0 from a byte[], held halfway through writing the frame in place: a byte[]
 * intake of frame 1 and a full collection must both complete meanwhile. An array pinned in a JNI
 * critical region would hold the collector off for as long as the hold lasts, and so would an
 * intake of frame 1 that pinned its array and then waited for frame 0. The VM also logs how the
 * collector meets critical regions (-Xlog:gc+jni), and the ctest entry fails on any stall reported.
 */
@Tag("held")
class HeldIntakeTest {
  private static final int WIDTH = 640;
  private static final int HEIGHT = 480;
  private static final long DEADLINE_MS = 30_000;

  @Test
  void theCollectorAndOtherFramesGoOnBesideAHeldIntake() throws Exception {
    byte[] before = TestScenes.texturedNV21(WIDTH, HEIGHT, 1);
    byte[] after = TestScenes.texturedNV21(WIDTH, HEIGHT, 2);
    try (ImagePool pool = new ImagePool()) {
      pool.addNV21Frame(0, before, WIDTH, HEIGHT);
      pool.addNV21Frame(1, before, WIDTH, HEIGHT);
      AtomicReference<Throwable> failure = new AtomicReference<>();
      PoolHold.holdIntake(0);
      Thread held = new Thread(() -> pool.addNV21Frame(0, after, WIDTH, HEIGHT));
      Thread beside = new Thread(() -> {
        try {
          pool.addNV21Frame(1, after, WIDTH, HEIGHT);
          System.gc();
        } catch (Throwable e) {
          failure.set(e);
        }
      });
      try {
        held.start();
        assertTrue(PoolHold.reached(), "frame 0's intake never reached its probe point");
        beside.start();
        beside.join(DEADLINE_MS);
        assertFalse(beside.isAlive(), "frame 1's intake or the collection waited for frame 0");
      } finally {
        PoolHold.release();
        held.join();
        beside.join();
      }
      assertTrue(failure.get() == null, () -> "frame 1's intake failed: " + failure.get());
      byte[] y = TestScenes.yPlane(after, WIDTH, HEIGHT);
      assertArrayEquals(y, pool.readGrey(0));
      assertArrayEquals(y, pool.readGrey(1));
    }
  }
}
