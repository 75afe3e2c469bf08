package com.kestrin.releaseapp;

import java.util.Arrays;

/** The few assertions the app's checks need; each failure names what was expected. */
final class Check {
  interface Body {
    void run() throws Exception;
  }

  private Check() {}

  static void that(boolean condition, String what) {
    if (!condition) {
      throw new AssertionError(what);
    }
  }

  static void equal(long expected, long actual, String what) {
    if (expected != actual) {
      throw new AssertionError(what + ": expected " + expected + ", got " + actual);
    }
  }

  static void sameBytes(byte[] expected, byte[] actual, String what) {
    if (!Arrays.equals(expected, actual)) {
      throw new AssertionError(what + ": the bytes differ");
    }
  }

  /** Runs body, which must throw {@code type}; returns what it threw. */
  static <T extends Throwable> T fails(Class<T> type, String what, Body body) throws Exception {
    try {
      body.run();
    } catch (Throwable e) {
      if (type.isInstance(e)) {
        return type.cast(e);
      }
      throw new AssertionError(what + ": expected " + type.getName() + ", got " + e, e);
    }
    throw new AssertionError(what + ": expected " + type.getName() + ", nothing was thrown");
  }
}
