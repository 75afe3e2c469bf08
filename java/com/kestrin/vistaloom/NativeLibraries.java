package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.image_poolJNI;
import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.util.Objects;
import org.jetbrains.annotations.NotNull;

/**
 * Loads the native libraries once per class loader, before the first native call: the frame pool
 * first, because the processing library links against it. By default each is found on {@code
 * java.library.path} with {@link System#loadLibrary}; an app that loads its native code another
 * way gives its own {@link Loader} once, before the first {@link ImagePool} or {@link Processor}.
 *
 * <p>Each library is asked for at most once, the processing library only once the pool's is
 * loaded. Right after each call one of the library's native methods is tried, so a loader that
 * returns without loading the library fails as surely as one that throws.
 *
 * <p>A failed load is final: that use and every later one, on any thread, throw an {@link
 * UnsatisfiedLinkError} with the same message, caused by the same throwable: what the loader (or
 * {@link System#loadLibrary}) threw, whatever its kind, or else the error of the native method
 * that found the library missing. The VM cannot take a half-loaded library back. The wrappers
 * call {@link #load} before each native call, so a failure reaches them as that error, never as
 * the {@link NoClassDefFoundError} of a raw class that failed to initialise.
 *
 * <p>A thread that needs the libraries while another loads them waits for it. The loading thread
 * itself may call into the library from its loader, and the load in progress is not started
 * again: {@link #load}, and so every {@link ImagePool}, {@link Processor} and options or framing
 * method, returns once both libraries are loaded and throws an {@link UnsatisfiedLinkError}
 * saying that they are still loading before that; a raw method of {@code
 * com.kestrin.vistaloom.jni} works once its own library is loaded. A loader must not wait for
 * another thread that uses the library, which waits for it in turn.
 */
public final class NativeLibraries {
  /**
   * Loads one library by its name as {@link System#loadLibrary} takes it ({@code "image_pool"} for
   * {@code libimage_pool.so}), for example through {@code SplitInstallHelper.loadLibrary}, a
   * ReLinker-style loader, or {@code System.load} with the path of {@link
   * System#mapLibraryName}'s file. The VM binds native methods to libraries loaded through their
   * own class loader, so the loader's code must belong to the class loader of this jar, as an app's
   * own classes do.
   *
   * <p>It is called at most once with each name, and never again after it failed. Whatever it
   * throws, checked exceptions (from Kotlin, say) and errors included, fails the load, as does
   * returning without the library loaded; {@link NativeLibraries} says what each use sees then.
   */
  public interface Loader {
    void load(@NotNull String name);
  }

  private static final String[] LIBRARIES = {"image_pool", "vistaloom"};

  // Guarded by the class's monitor, which the loading thread holds while its loader runs.
  private static Loader loader;
  private static boolean started;
  private static Thread loadingThread;
  private static String loadingLibrary;
  private static String failureMessage;
  private static Throwable failureCause;
  // Written under the monitor, read without it on the way in.
  private static volatile boolean loaded;
  private static volatile boolean failed;

  private NativeLibraries() {}

  /**
   * Makes {@code loader} load both libraries instead of {@link System#loadLibrary}.
   *
   * @throws NullPointerException if {@code loader} is null
   * @throws IllegalStateException if a loader was given already, or loading has begun
   */
  public static synchronized void setLoader(@NotNull Loader loader) {
    Objects.requireNonNull(loader, "loader");
    if (NativeLibraries.loader != null) {
      throw new IllegalStateException("a loader was given already");
    }
    if (started) {
      throw new IllegalStateException("loading began before the loader was given");
    }
    NativeLibraries.loader = loader;
  }

  /**
   * Loads both libraries unless that is done; the library's classes call this themselves.
   *
   * @throws UnsatisfiedLinkError if this or an earlier call failed to load one, caused by the
   *     first failure; or, called from the loader while the libraries load, if they are not both
   *     loaded yet
   */
  public static void load() {
    if (loaded) {
      return;
    }
    if (!failed) {
      initialiseProcessingClass();
    }
    synchronized (NativeLibraries.class) {
      if (loaded) {
        return;
      }
      if (!failed) {
        if (loadingThread == Thread.currentThread()) {
          calledFromTheLoader();
          return;
        }
        loadAll();
        if (loaded) {
          return;
        }
      }
      UnsatisfiedLinkError error = new UnsatisfiedLinkError(failureMessage);
      error.initCause(failureCause);
      throw error;
    }
  }

  /**
   * Loading runs inside the initialiser of vistaloomJNI, whose static block calls load(). A thread
   * whose first use is a raw vistaloomJNI call holds that initialisation while it waits here; if
   * the loading thread had to initialise the class for its probe, the two would wait for each
   * other. So every thread initialises it before it takes part in loading, and the probe finds it
   * initialised or being initialised by the loading thread itself. The pool's probe has a class of
   * its own for the same reason.
   */
  private static void initialiseProcessingClass() {
    try {
      Class.forName(vistaloomJNI.class.getName(), true, NativeLibraries.class.getClassLoader());
    } catch (ClassNotFoundException | LinkageError e) {
      // Its initialiser failed with the error of the load, which the state below reports.
    }
  }

  private static void loadAll() {
    started = true;
    loadingThread = Thread.currentThread();
    try {
      for (String name : LIBRARIES) {
        loadingLibrary = name;
        Throwable thrown = callLoader(name);
        if (thrown != null) {
          fail("vistaloom: could not load native library " + name + ": " + thrown, thrown);
          return;
        }
        Throwable missing = probe(name);
        if (missing != null) {
          fail("vistaloom: " + (loader != null ? "the loader" : "System.loadLibrary")
                  + " returned, but " + System.mapLibraryName(name) + " is not loaded: " + missing,
              missing);
          return;
        }
      }
      loaded = true;
    } finally {
      loadingThread = null;
      loadingLibrary = null;
    }
  }

  private static Throwable callLoader(String name) {
    try {
      if (loader != null) {
        loader.load(name);
      } else {
        // Called from here, so that the library belongs to this class's loader.
        System.loadLibrary(name);
      }
      return null;
    } catch (Throwable e) {
      // Anything at all: a Kotlin loader throws checked exceptions it need not declare.
      return e;
    }
  }

  /** Null if the library's native code is bound in this class loader, else why not. */
  private static Throwable probe(String name) {
    try {
      if (name.equals("image_pool")) {
        image_poolJNI.Probe.loaded();
      } else {
        vistaloomJNI.DETECT_CANNY_get();
      }
      return null;
    } catch (LinkageError e) {
      return e;
    }
  }

  /** A load() of the loading thread's own loader: the loader uses the library as it loads it. */
  private static void calledFromTheLoader() {
    for (String name : LIBRARIES) {
      if (probe(name) != null) {
        throw new UnsatisfiedLinkError("vistaloom: the native libraries are still loading: the "
            + "loader called back into vistaloom while loading " + loadingLibrary);
      }
    }
  }

  private static void fail(String message, Throwable cause) {
    failureMessage = message;
    failureCause = cause;
    failed = true;
  }
}
