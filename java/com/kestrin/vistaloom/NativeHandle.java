package com.kestrin.vistaloom;

import java.util.concurrent.locks.ReentrantReadWriteLock;

/**
 * Owns one native object. Calls hold the read lock for their whole length and closing takes the
 * write lock, so calls on several threads run in parallel while the object can never be freed
 * under a running call; after close the handle is 0 and every call fails cleanly.
 */
final class NativeHandle {
  interface Deleter {
    void delete(long handle);
  }

  private final ReentrantReadWriteLock lock = new ReentrantReadWriteLock();
  private final String owner;
  private final Deleter deleter;
  private long handle;

  NativeHandle(String owner, long handle, Deleter deleter) {
    this.owner = owner;
    this.handle = handle;
    this.deleter = deleter;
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

  void close() {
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
