package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.jni.image_poolJNI;
import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Ways a loader can behave, each with the calls it must get and what every use must see. {@link
 * #main} runs one in a VM of its own (NativeLibrariesTest starts them), since a library once loaded
 * stays bound to its class loader, and no other may load it, for the life of the VM.
 */
enum LoaderCases {
  THROWS_A_RUNTIME_EXCEPTION_FOR_THE_SECOND(name -> {
    if (name.equals("vistaloom")) {
      throw new IllegalStateException("split not installed");
    }
    loadByPath(name);
  }, 1, 1, fails("could not load native library vistaloom: ", "java.lang.IllegalStateException")),
  THROWS_AN_ERROR(name -> {
    throw new AssertionError("linker refused");
  }, 1, 0, fails("could not load native library image_pool: ", "java.lang.AssertionError")),
  THROWS_A_CHECKED_EXCEPTION(name -> {
    throw new IOException("split not installed");
  }, 1, 0, fails("could not load native library image_pool: ", "java.io.IOException")),
  RETURNS_WITHOUT_LOADING(LoaderCases::loadNothing, 1, 0,
      fails("the loader returned, but libimage_pool.so is not loaded: ",
          "java.lang.UnsatisfiedLinkError")),
  LOADS_THE_POOL_FOR_BOTH(LoaderCases::loadThePool, 1, 1,
      fails("the loader returned, but libvistaloom.so is not loaded: ",
          "java.lang.UnsatisfiedLinkError")),
  // Called back into before both libraries are loaded: a clear error, never the load again.
  CALLS_LOAD_ONCE_THE_POOL_IS_LOADED(name -> {
    loadByPath(name);
    NativeLibraries.load();
  }, 1, 0, fails("could not load native library image_pool: ", LoaderCases.STILL_LOADING)),
  MAKES_A_POOL_BEFORE_LOADING(name -> {
    new ImagePool().close();
    loadByPath(name);
  }, 1, 0, fails("could not load native library image_pool: ", LoaderCases.STILL_LOADING)),
  CALLS_THE_RAW_POOL_BEFORE_LOADING(name -> {
    rawPool();
    loadByPath(name);
  }, 1, 0, fails("could not load native library image_pool: ", LoaderCases.STILL_LOADING)),
  // Called back into once the library used is loaded: it works, and the load goes on.
  CALLS_LOAD_ONCE_BOTH_ARE_LOADED(name -> {
    loadByPath(name);
    if (name.equals("vistaloom")) {
      NativeLibraries.load();
    }
  }, 1, 1, succeeds()),
  MAKES_A_POOL_ONCE_BOTH_ARE_LOADED(name -> {
    loadByPath(name);
    if (name.equals("vistaloom")) {
      new ImagePool().close();
    }
  }, 1, 1, succeeds()),
  CALLS_THE_RAW_POOL_ONCE_ITS_LIBRARY_IS_LOADED(name -> {
    loadByPath(name);
    if (name.equals("image_pool")) {
      rawPool();
    }
  }, 1, 1, succeeds()),
  CALLS_THE_RAW_PROCESSOR_ONCE_ITS_LIBRARY_IS_LOADED(name -> {
    loadByPath(name);
    if (name.equals("vistaloom")) {
      vistaloomJNI.delete_Processor(vistaloomJNI.new_Processor());
    }
  }, 1, 1, succeeds()),
  // First used by eight threads at once; the loader holds its first call until all have begun.
  EIGHT_THREADS_SHARE_ONE_LOAD(name -> {
    LoaderCases.allStarted().await();
    loadByPath(name);
  }, 1, 1, succeeds()),
  EIGHT_THREADS_SHARE_ONE_FAILURE(name -> {
    LoaderCases.allStarted().await();
    throw new IOException("split not installed");
  }, 1, 0, fails("could not load native library image_pool: ", "java.io.IOException"));

  /** The start of the message of the error a loader's early call back into the library gets. */
  private static final String STILL_LOADING =
      "java.lang.UnsatisfiedLinkError: vistaloom: the native libraries are still loading";

  private static final String LIBRARY_DIR = System.getProperty("vistaloom.test.libdir");
  private static final int THREADS = 8;
  private static final CountDownLatch ALL_STARTED = new CountDownLatch(THREADS);

  /** What the loader does when asked for a library. */
  private interface Behaviour {
    void load(String name) throws Exception;
  }

  private interface Body {
    void run() throws Exception;
  }

  /** The failure every use must see: its message after "vistaloom: ", up to its cause. */
  private static final class Outcome {
    final String message;
    final String cause;

    Outcome(String message, String cause) {
      this.message = message;
      this.cause = cause;
    }
  }

  /** One use of the library, by the wrappers or by the raw classes. */
  private static final class Use {
    final String name;
    final Body body;

    Use(String name, Body body) {
      this.name = name;
      this.body = body;
    }

    Throwable outcome() {
      try {
        body.run();
        return null;
      } catch (Throwable e) {
        return e;
      }
    }
  }

  private static final List<Use> WRAPPER_USES =
      Arrays.asList(new Use("new ImagePool()", () -> new ImagePool().close()),
          new Use("new Processor()", () -> new Processor().close()),
          new Use("NativeLibraries.load()", NativeLibraries::load));
  // A raw class whose initialiser failed answers NoClassDefFoundError later (the VM's rule), so
  // these are first uses only, where loading succeeds; a thread whose first use is raw holds its
  // class's initialisation while it waits for the loading thread.
  private static final List<Use> RAW_USES = Arrays.asList(new Use("raw pool", LoaderCases::rawPool),
      new Use("raw processor", () -> vistaloomJNI.delete_Processor(vistaloomJNI.new_Processor())));

  private final Behaviour behaviour;
  private final List<Integer> calls;
  private final Outcome failure;

  LoaderCases(Behaviour behaviour, int imagePoolCalls, int vistaloomCalls, Outcome failure) {
    this.behaviour = behaviour;
    this.calls = Arrays.asList(imagePoolCalls, vistaloomCalls);
    this.failure = failure;
  }

  public static void main(String[] args) throws Exception {
    valueOf(args[0]).check();
  }

  private void check() throws Exception {
    Map<String, AtomicInteger> counts = new ConcurrentHashMap<>();
    List<Throwable> thrown = Collections.synchronizedList(new ArrayList<>());
    NativeLibraries.setLoader(name -> {
      counts.computeIfAbsent(name, key -> new AtomicInteger()).incrementAndGet();
      try {
        behaviour.load(name);
      } catch (Throwable e) {
        thrown.add(e);
        throw LoaderCases.<RuntimeException>rethrow(e);
      }
    });

    List<Use> firstUses = new ArrayList<>(WRAPPER_USES);
    if (failure == null) {
      firstUses.addAll(RAW_USES);
    }
    boolean threaded = name().startsWith("EIGHT_THREADS");
    List<Throwable> first =
        threaded ? onEightThreads(firstUses) : Arrays.asList(firstUses.get(0).outcome());
    Throwable firstError = first.get(0);
    for (int i = 0; i < first.size(); i++) {
      String use = "first use " + firstUses.get(i % firstUses.size()).name + " on thread " + i;
      assertOutcome(first.get(i), use, thrown);
      if (failure != null) {
        assertEquals(firstError.getMessage(), first.get(i).getMessage(), use);
        assertSame(firstError.getCause(), first.get(i).getCause(), use);
      }
    }
    for (Use later : WRAPPER_USES) {
      Throwable error = later.outcome();
      String use = "later use " + later.name;
      assertOutcome(error, use, thrown);
      if (failure != null) {
        assertEquals(firstError.getMessage(), error.getMessage(), use);
        assertSame(firstError.getCause(), error.getCause(), use);
      }
    }
    assertEquals(calls, Arrays.asList(count(counts, "image_pool"), count(counts, "vistaloom")),
        "loader calls for image_pool and vistaloom");
  }

  private void assertOutcome(Throwable error, String use, List<Throwable> thrown) {
    if (failure == null) {
      assertNull(error, use);
      return;
    }
    assertNotNull(error, use + " did not fail");
    assertEquals(UnsatisfiedLinkError.class, error.getClass(), use + ": " + error);
    Throwable cause = error.getCause();
    assertEquals("vistaloom: " + failure.message + cause, error.getMessage(), use);
    assertTrue(String.valueOf(cause).startsWith(failure.cause), use + " caused by " + cause);
    // What the loader threw, if it threw: the first, since it is called once.
    if (!thrown.isEmpty()) {
      assertEquals(1, thrown.size(), "throwables thrown by the loader");
      assertSame(thrown.get(0), cause, use);
    }
  }

  /** First uses of every kind on eight threads let go together. */
  private static List<Throwable> onEightThreads(List<Use> uses) throws InterruptedException {
    CountDownLatch go = new CountDownLatch(1);
    Throwable[] outcomes = new Throwable[THREADS];
    Thread[] threads = new Thread[THREADS];
    for (int i = 0; i < THREADS; i++) {
      int index = i;
      threads[i] = new Thread(() -> {
        try {
          go.await();
        } catch (InterruptedException e) {
          throw new AssertionError(e);
        }
        ALL_STARTED.countDown();
        outcomes[index] = uses.get(index % uses.size()).outcome();
      });
      threads[i].start();
    }
    go.countDown();
    for (Thread thread : threads) {
      thread.join();
    }
    return Arrays.asList(outcomes);
  }

  private static int count(Map<String, AtomicInteger> counts, String name) {
    AtomicInteger count = counts.get(name);
    return count == null ? 0 : count.get();
  }

  private static Outcome succeeds() {
    return null;
  }

  private static Outcome fails(String message, String cause) {
    return new Outcome(message, cause);
  }

  private static CountDownLatch allStarted() {
    return ALL_STARTED;
  }

  /** As a loader that forgets, or swallows its own failure. */
  private static void loadNothing(String name) {}

  /** As a loader that loads the wrong library when asked for the processing one. */
  private static void loadThePool(String name) {
    loadByPath("image_pool");
  }

  private static void loadByPath(String name) {
    System.load(new File(LIBRARY_DIR, System.mapLibraryName(name)).getAbsolutePath());
  }

  private static void rawPool() {
    image_poolJNI.delete_image_pool(image_poolJNI.new_image_pool());
  }

  /** Throws e, checked or not, past the compiler's checks, as a Kotlin loader can. */
  @SuppressWarnings("unchecked")
  private static <T extends Throwable> T rethrow(Throwable e) throws T {
    throw(T) e;
  }
}
