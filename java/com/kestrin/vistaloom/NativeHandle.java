package com.kestrin.vistaloom;

import java.util.concurrent.locks.ReentrantReadWriteLock;

/**
 * Owns one native object. Calls hold the read lock for their whole length and freeing takes the
 * write lock, so calls on several threads run in parallel while the object can never be freed
 * under a running call; once freed the handle is 0 and every call fails cleanly.
 *
 * <p>The object is freed by {@link #close}, or by the {@link Reclaimer} once the wrapper that owns
 * this holder has become unreachable. Nothing here refers to the wrapper, so that the reclaimer's
 * reference to this holder cannot keep the wrapper alive.
 */
final class NativeHandle {
  interface Deleter {
    void delete(long handle);
  }

  private final ReentrantReadWriteLock lock = new ReentrantReadWriteLock();
  private final String owner;
  private final Deleter deleter;
  private final Reclaimer.Registration registration;
  private long handle;

  /**
   * Takes ownership of {@code handle} for {@code wrapper}, which must keep this holder in a field;
   * if the wrapper is collected without {@link #close}, the reclaimer frees the object.
   */
  NativeHandle(Object wrapper, String owner, long handle, Deleter deleter) {
    this.owner = owner;
    this.handle = handle;
    this.deleter = deleter;
    this.registration = Reclaimer.register(wrapper, this);
  }

  /** Locks the object for one call and returns its handle; pair with {@link #release}. */
  long acquire() {
    lock.readLock().lock();
    if (handle == 0) {
      lock.readLock().unlock();
      throw new IllegalStateException(owner + " is closed");
    }
    return handle;
  }

  void release() {
    lock.readLock().unlock();
  }

  boolean isClosed() {
    lock.readLock().lock();
    try {
      return handle == 0;
    } finally {
      lock.readLock().unlock();
    }
  }

  /** Frees the object once and withdraws it from the reclaimer; closing again does nothing. */
  void close() {
    free();
    registration.cancel();
  }

  /** Frees the object unless that has been done: from close, or from the reclaimer. */
  void free() {
    lock.writeLock().lock();
    try {
      if (handle != 0) {
        deleter.delete(handle);
        handle = 0;
      }
    } finally {
      lock.writeLock().unlock();
    }
  }
}
