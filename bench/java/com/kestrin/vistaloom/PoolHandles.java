package com.kestrin.vistaloom;

/**
 * Gives the benchmark the native handle of an {@link ImagePool}, which the library keeps package
 * private, so that its native helpers can restore pool frames in place. The handle stays valid
 * until the pool is closed.
 */
public final class PoolHandles {
  private PoolHandles() {}

  public static long handleOf(ImagePool pool) {
    long handle = pool.acquireHandle();
    pool.releaseHandle();
    return handle;
  }
}
