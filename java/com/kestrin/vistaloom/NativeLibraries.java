package com.kestrin.vistaloom;

import java.util.Objects;

/**
 * Loads the native libraries once per class loader, before the first native call: the frame pool
 * first, because the processing library links against it. By default each is found on {@code
 * java.library.path} with {@link System#loadLibrary}; an app that loads its native code another
 * way gives its own {@link Loader} once, before the first {@link ImagePool} or {@link Processor}.
 *
 * <p>A failed load is final: every later use throws an {@link UnsatisfiedLinkError} with the same
 * message, caused by what the first attempt threw, since the VM cannot take a half-loaded library
 * back. The wrappers load before they touch their native class, so that class never fails to
 * initialise and later uses never see a {@link NoClassDefFoundError} instead.
 */
public final class NativeLibraries {
  /**
   * Loads one library by its name as {@link System#loadLibrary} takes it ({@code "image_pool"} for
   * {@code libimage_pool.so}), for example through {@code SplitInstallHelper.loadLibrary}, a
   * ReLinker-style loader, or {@code System.load} with the path of {@link
   * System#mapLibraryName}'s file. The VM binds native methods to libraries loaded through their
   * own class loader, so the loader's code must belong to the class loader of this jar, as an app's
   * own classes do.
   */
  public interface Loader {
    void load(String name);
  }

  private static final String[] LIBRARIES = {"image_pool", "vistaloom"};

  private static Loader loader;
  private static boolean started;
  private static boolean loaded;
  private static String failedLibrary;
  private static Throwable failure;

  private NativeLibraries() {}

  /**
   * Makes {@code loader} load both libraries instead of {@link System#loadLibrary}.
   *
   * @throws NullPointerException if {@code loader} is null
   * @throws IllegalStateException if a loader was given already, or loading has begun
   */
  public static synchronized void setLoader(Loader loader) {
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
   *     first failure
   */
  public static synchronized void load() {
    if (loaded) {
      return;
    }
    if (failure == null) {
      started = true;
      for (String name : LIBRARIES) {
        try {
          loadOne(name);
        } catch (RuntimeException | LinkageError e) {
          failedLibrary = name;
          failure = e;
          break;
        }
      }
      loaded = failure == null;
    }
    if (failure != null) {
      UnsatisfiedLinkError error = new UnsatisfiedLinkError(
          "vistaloom: could not load native library " + failedLibrary + ": " + failure);
      error.initCause(failure);
      throw error;
    }
  }

  private static void loadOne(String name) {
    if (loader != null) {
      loader.load(name);
    } else {
      // Called from here, so that the library belongs to this class's loader.
      System.loadLibrary(name);
    }
  }
}
