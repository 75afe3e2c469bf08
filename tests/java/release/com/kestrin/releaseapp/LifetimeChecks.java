package com.kestrin.releaseapp;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.jni.image_poolJNI;
import com.kestrin.vistaloom.jni.vistaloomJNI;
import java.io.BufferedReader;
import java.io.FileReader;
import java.io.IOException;

/** The raw bindings the Java API does not call, the frame locks, and the reclaimer. */
final class LifetimeChecks {
  /** Unclosed pools of one 1280x720 frame each (about 4 MB of native buffers apiece). */
  private static final int UNCLOSED_POOLS = 40;
  private static final int FRAME_WIDTH = 1280;
  private static final int FRAME_HEIGHT = 720;
  private static final long GIVE_UP_MILLIS = 60_000;
  private static final int LOCK_TRIES = 20;

  private LifetimeChecks() {}

  /** The constant getters, raw processors and a raw pool, which the classes above never use. */
  static void rawBindings() throws Exception {
    Check.equal(Processor.DETECT_CANNY, vistaloomJNI.DETECT_CANNY_get(), "DETECT_CANNY");
    Check.equal(Processor.DETECT_HOUGH_LINES, vistaloomJNI.DETECT_HOUGH_LINES_get(), "LINES");
    Check.equal(Processor.DETECT_HOUGH_CIRCLES, vistaloomJNI.DETECT_HOUGH_CIRCLES_get(), "CIRCLES");
    long first = vistaloomJNI.new_Processor();
    long second = vistaloomJNI.new_Processor();
    long pool = image_poolJNI.new_image_pool();
    try {
      Check.that(first != 0 && second != 0 && first != second, "two distinct processors");
      image_poolJNI.addBGR(pool, null, 2, Pictures.noiseBgr(6, 4, 6), 6, 4);
      Check.equal(1, image_poolJNI.getCount(pool, null), "getCount");
      vistaloomJNI.Processor_processImage(first, null, 2, pool, null, Processor.DETECT_CANNY);
      Check.fails(NullPointerException.class, "zero pool handle",
          () -> vistaloomJNI.Processor_processImage(first, null, 2, 0, null, 0));
    } finally {
      image_poolJNI.delete_image_pool(pool);
      vistaloomJNI.delete_Processor(first);
      vistaloomJNI.delete_Processor(second);
      vistaloomJNI.delete_Processor(0);
    }
  }

  /**
   * A read of a frame that is being processed waits for the processing: once the processing thread
   * is inside the native call, the reading thread must block on the frame's monitor rather than
   * finish. A try whose processing ends before the reader gets there proves nothing and is run
   * again.
   */
  static void frameLocks() throws Exception {
    int side = 1024;
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      for (int i = 0; i < LOCK_TRIES; i++) {
        pool.addNV21Frame(0, Pictures.noiseNV21(side, side, i), side, side);
        Thread processing = new Thread(
            () -> processor.processImage(0, pool, Processor.DETECT_HOUGH_LINES), "processing");
        Thread reading = new Thread(() -> pool.readColour(0), "reading");
        processing.start();
        while (!inNativeProcessImage(processing) && processing.isAlive()) {
          Thread.yield();
        }
        reading.start();
        Boolean blocked = null;
        while (blocked == null) {
          if (reading.getState() == Thread.State.BLOCKED) {
            blocked = true;
          } else if (!inNativeProcessImage(processing)) {
            blocked = false;
          } else if (reading.getState() == Thread.State.TERMINATED) {
            throw new AssertionError("the read finished while its frame was being processed");
          }
          Thread.yield();
        }
        processing.join();
        reading.join();
        if (blocked) {
          return;
        }
      }
      throw new AssertionError("the processing never lasted long enough to see the read wait");
    }
  }

  private static boolean inNativeProcessImage(Thread thread) {
    StackTraceElement[] stack = thread.getStackTrace();
    return stack.length > 0 && stack[0].isNativeMethod()
        && stack[0].getClassName().equals(vistaloomJNI.class.getName())
        && stack[0].getMethodName().equals("Processor_processImage");
  }

  /**
   * Pools dropped unclosed: their frames must leave the process's resident memory once the
   * collector has found them. The test runs with glibc's mmap threshold fixed low, so that every
   * frame buffer is a mapping of its own that goes back to the system the moment it is freed.
   */
  static void reclaimer() throws Exception {
    long before = settledResidentKb();
    byte[] nv21 = Pictures.noiseNV21(FRAME_WIDTH, FRAME_HEIGHT, 7);
    for (int i = 0; i < UNCLOSED_POOLS; i++) {
      new ImagePool().addNV21Frame(0, nv21, FRAME_WIDTH, FRAME_HEIGHT);
    }
    // An NV21 frame that nothing asked the colour of holds its samples only.
    long frameKb = (long) FRAME_WIDTH * FRAME_HEIGHT * 3 / 2 / 1024;
    long dropped = residentKb() - before;
    Check.that(dropped > UNCLOSED_POOLS * frameKb / 2,
        "the dropped frames should be resident: " + dropped + " kB");
    long deadline = System.currentTimeMillis() + GIVE_UP_MILLIS;
    long now = residentKb();
    while (now - before > dropped / 10) {
      Check.that(System.currentTimeMillis() < deadline,
          (now - before) + " kB of " + dropped + " kB still resident");
      System.gc();
      Thread.sleep(20);
      now = residentKb();
    }
    System.out.println(
        "        " + dropped + " kB of frames dropped, " + (now - before) + " kB left");
  }

  private static long settledResidentKb() throws Exception {
    for (int i = 0; i < 3; i++) {
      System.gc();
      Thread.sleep(50);
    }
    return residentKb();
  }

  private static long residentKb() throws IOException {
    try (BufferedReader status = new BufferedReader(new FileReader("/proc/self/status"))) {
      for (String line = status.readLine(); line != null; line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
          return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
      }
    }
    throw new IOException("no VmRSS in /proc/self/status");
  }
}
