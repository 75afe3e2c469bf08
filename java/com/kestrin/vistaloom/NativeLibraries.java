package com.kestrin.vistaloom;

/**
 * Loads the native libraries once per class loader. The frame pool comes first because the
 * processing library links against it, and each library must be loaded through the VM so that its
 * native methods can be bound.
 */
public final class NativeLibraries {
  private static boolean loaded;

  private NativeLibraries() {}

  public static synchronized void load() {
    if (loaded) {
      return;
    }
    System.loadLibrary("image_pool");
    System.loadLibrary("vistaloom");
    loaded = true;
  }
}
