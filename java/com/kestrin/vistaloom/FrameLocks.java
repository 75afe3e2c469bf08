package com.kestrin.vistaloom;

/**
 * The monitors that keep calls on one frame of an {@link ImagePool} from overlapping: every call
 * that reads, writes, replaces or removes frame {@code i} runs inside {@code synchronized
 * (frames.of(i))}, which {@link ImagePool#onFrame} takes for the pool's calls and a {@link
 * Processor}'s. Frames share a fixed set of stripes, chosen by index, so that no call allocates
 * and calls on different frames run in parallel unless their indices fall on the same stripe
 * (consecutive indices never do, up to {@link #STRIPES} of them).
 *
 * <p>Lock order: a processor's handle, then a frame's stripe, then the pool's handle. A stripe is
 * never taken while the pool's handle is held, so a close waiting for the pool's calls cannot
 * deadlock with them.
 */
final class FrameLocks {
  static final int STRIPES = 16;

  private final Object[] stripes = new Object[STRIPES];

  FrameLocks() {
    for (int i = 0; i < STRIPES; i++) {
      stripes[i] = new Object();
    }
  }

  /** The monitor of frame {@code index}. */
  Object of(int index) {
    return stripes[index & (STRIPES - 1)];
  }
}
