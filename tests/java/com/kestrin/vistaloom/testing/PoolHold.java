package com.kestrin.vistaloom.testing;

/**
 * Stops the frame pool's next intake of one frame halfway, after it has written part of the frame
 * (see pool_hold.cpp); only in a VM that preloads the library, as the tests tagged "held" run.
 */
public final class PoolHold {
  static {
    System.loadLibrary("vistaloom_pool_hold");
  }

  private PoolHold() {}

  /** Holds the first thread whose intake of frame {@code index} writes from now on. */
  public static native void holdIntake(int index);

  /** Whether a thread is held, waiting for it up to 30 s. */
  public static native boolean reached();

  /** Lets the held thread go on, and holds no more. */
  public static native void release();
}
