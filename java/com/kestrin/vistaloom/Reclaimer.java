package com.kestrin.vistaloom;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.Collections;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Frees the native object of a wrapper that became unreachable without being closed: the safety
 * net for an app that forgets close() on an exception path or in a lifecycle callback that never
 * runs. close() stays the way to free an object at a known time; this only stops the leak.
 *
 * <p>Each wrapper gets a phantom reference whose only strong link is to the wrapper's {@link
 * NativeHandle}, never to the wrapper itself, which would then stay reachable for ever. One daemon
 * thread, started with the first wrapper, takes enqueued references and frees their objects. The
 * jar targets Java 8 and Android before API 33, which lack java.lang.ref.Cleaner, so this is the
 * same mechanism written out.
 *
 * <p>A free from here takes the handle's write lock like close() does, so it waits for any native
 * call still running on the object. That matters because the collector may find a wrapper
 * unreachable while one of its own calls is still in native code: once a method has loaded the
 * handle, the JIT need not keep {@code this} alive. See ImagePool and Processor for how their
 * calls keep the wrapper reachable until the call holds the read lock.
 */
final class Reclaimer {
  private static final ReferenceQueue<Object> QUEUE = new ReferenceQueue<>();

  // Phantom references are only enqueued while they are themselves reachable.
  private static final Set<Registration> PENDING =
      Collections.newSetFromMap(new ConcurrentHashMap<Registration, Boolean>());

  static {
    Thread thread = new Thread(Reclaimer::run, "vistaloom-reclaimer");
    thread.setDaemon(true);
    // A pointer to the class loader of whoever made the first wrapper would only pin that loader.
    thread.setContextClassLoader(null);
    thread.start();
  }

  private Reclaimer() {}

  /** Links a wrapper to the holder of its native object. */
  static final class Registration extends PhantomReference<Object> {
    private final NativeHandle handle;

    private Registration(Object wrapper, NativeHandle handle) {
      super(wrapper, QUEUE);
      this.handle = handle;
    }

    /** The object was freed by close(): the reference is dropped and can never be enqueued. */
    void cancel() {
      if (PENDING.remove(this)) {
        clear();
      }
    }
  }

  static Registration register(Object wrapper, NativeHandle handle) {
    Registration registration = new Registration(wrapper, handle);
    PENDING.add(registration);
    return registration;
  }

  private static void run() {
    while (true) {
      Registration registration;
      try {
        registration = (Registration) QUEUE.remove();
      } catch (InterruptedException e) {
        // Nobody is meant to interrupt this thread; carry on, the queue still needs serving.
        continue;
      }
      PENDING.remove(registration);
      try {
        registration.handle.free();
      } catch (Throwable e) {
        // No one to report to here. One object that could not be freed must not stop the thread
        // from freeing every later one.
      }
    }
  }
}
