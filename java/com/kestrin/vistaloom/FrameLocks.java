package com.kestrin.vistaloom;

/**
 * The monitors that keep calls on one frame of an {@link ImagePool} from overlapping: every call
 * that reads, writes, replaces or removes frame {@code i} runs inside {@code synchronized
 * (frames.of(i))}. Frames share a fixed set of stripes, chosen by index, so that no call allocates
 * and calls on different frames run in parallel unless their indices fall on the same stripe
 * (consecutive indices never do, up to {@link #STRIPES} of them).
 *
 * <p>Every stripe refers back to the pool that owns it. A thread that holds a monitor keeps its
 * object reachable, so a call inside one of these blocks keeps its pool reachable too, even when
 * the call's own code no longer needs the pool: the collector cannot hand the pool to the {@link
 * Reclaimer} while it is in use. Java 9's Reference.reachabilityFence would say this explicitly;
 * the jar targets Java 8.
 *
 * <p>Lock order: a processor's handle, then a frame's stripe, then the pool's handle. A stripe is
 * never taken while the pool's handle is held, so a close waiting for the pool's calls cannot
 * deadlock with them.
 */
final class FrameLocks {
  static final int STRIPES = 16;

  private static final class Stripe {
    // Never read: it is there for what it keeps reachable.
    private final Object pool;

    Stripe(Object pool) {
      this.pool = pool;
    }
  }

  private final Stripe[] stripes = new Stripe[STRIPES];
  private final Stripe whole;

  FrameLocks(Object pool) {
    for (int i = 0; i < STRIPES; i++) {
      stripes[i] = new Stripe(pool);
    }
    whole = new Stripe(pool);
  }

  /** The monitor of frame {@code index}. */
  Object of(int index) {
    return stripes[index & (STRIPES - 1)];
  }

  /**
   * A monitor for calls that name no frame, such as the frame count: it serialises nothing that
   * matters and is there to keep the pool reachable through the call, as the stripes do.
   */
  Object pool() {
    return whole;
  }
}
