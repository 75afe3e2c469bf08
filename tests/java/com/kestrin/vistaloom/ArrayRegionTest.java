package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.nio.ByteBuffer;
import java.util.Arrays;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;

/**
 * Reads into parts of one Java array from two threads at once, under -Xcheck:jni as every Java
 * test runs: each read writes exactly its own bytes, and what another thread writes beside them
 * stays. While reads pinned the array, CheckJNI handed each read a copy of the whole array and
 * wrote all of it back at the end, so that one half of two reads, or a Java writer's bytes just
 * past the range, were undone in a large share of tries. The system property {@code
 * vistaloom.race.tries} sets the number of tries, as for {@link FrameRaceTest}.
 */
@Timeout(value = 240, unit = TimeUnit.SECONDS)
class ArrayRegionTest {
  private static final int TRIES = Integer.getInteger("vistaloom.race.tries", 2_000);
  private static final int WIDTH = 160;
  private static final int HEIGHT = 120;
  private static final int ROTATION = 90;
  // Rows of the frame turned by 90 degrees, with padding after each one.
  private static final int TURNED_ROW = 4 * HEIGHT;
  private static final int ROW_STRIDE = TURNED_ROW + 12;
  private static final int RGBA_BYTES = (WIDTH - 1) * ROW_STRIDE + TURNED_ROW;
  private static final byte PATTERN = 0x5A;

  private ImagePool pool;
  private final byte[][] grey = new byte[2][];
  private final byte[][] rgba = new byte[2][];

  @BeforeEach
  void open() {
    pool = new ImagePool();
    for (int i = 0; i < 2; i++) {
      byte[] nv21 = TestScenes.texturedNV21(WIDTH, HEIGHT, 20 + i);
      pool.addNV21Frame(i, nv21, WIDTH, HEIGHT);
      grey[i] = TestScenes.yPlane(nv21, WIDTH, HEIGHT);
      rgba[i] = NativeTestSupport.rotatedRgba(
          NativeTestSupport.nv21ToBgr(nv21, WIDTH, HEIGHT), WIDTH, HEIGHT, ROTATION);
    }
  }

  @AfterEach
  void close() {
    pool.close();
  }

  @Test
  void twoGreyReadsIntoTheHalvesOfOneArrayEachWriteTheirOwn() throws Exception {
    int half = WIDTH * HEIGHT;
    byte[] dst = new byte[2 * half];
    together(()
                 -> Arrays.fill(dst, PATTERN),
        () -> pool.readGrey(0, dst, 0), () -> pool.readGrey(1, dst, half), () -> {
          assertTrue(Arrays.equals(dst, 0, half, grey[0], 0, half), "first half");
          assertTrue(Arrays.equals(dst, half, 2 * half, grey[1], 0, half), "second half");
        });
  }

  @Test
  void twoRgbaReadsIntoSlicesOfOneHeapBufferEachWriteTheirOwn() throws Exception {
    int slice = RGBA_BYTES + 16;
    byte[] array = new byte[2 * slice];
    ByteBuffer first = ByteBuffer.wrap(array, 0, slice).slice();
    ByteBuffer second = ByteBuffer.wrap(array, slice, slice).slice();
    together(()
                 -> Arrays.fill(array, PATTERN),
        ()
            -> pool.readRgba(0, first, ROW_STRIDE, ROTATION),
        () -> pool.readRgba(1, second, ROW_STRIDE, ROTATION), () -> {
          assertRgba(array, 0, rgba[0], PATTERN);
          assertRgba(array, slice, rgba[1], PATTERN);
        });
  }

  @Test
  void aJavaWriterBesideTheRangeKeepsItsBytes() throws Exception {
    byte[] array = new byte[RGBA_BYTES + 64];
    ByteBuffer dst = ByteBuffer.wrap(array);
    byte[] mark = {0};
    // The writer fills every byte the read must not touch, the padding between rows and what lies
    // past the image, with a new value in each try.
    together(()
                 -> mark[0]++,
        ()
            -> pool.readRgba(0, dst, ROW_STRIDE, ROTATION),
        ()
            -> {
          for (int row = 0; row < WIDTH - 1; row++) {
            Arrays.fill(array, row * ROW_STRIDE + TURNED_ROW, (row + 1) * ROW_STRIDE, mark[0]);
          }
          Arrays.fill(array, RGBA_BYTES, array.length, mark[0]);
        },
        () -> {
          assertRgba(array, 0, rgba[0], mark[0]);
          for (int i = RGBA_BYTES; i < array.length; i++) {
            assertEquals(mark[0], array[i], "byte " + i + " past the image");
          }
        });
  }

  /** The turned image's rows at `at`, ROW_STRIDE apart, with `padding` in between. */
  private static void assertRgba(byte[] array, int at, byte[] expected, byte padding) {
    for (int row = 0; row < WIDTH; row++) {
      int start = at + row * ROW_STRIDE;
      assertTrue(Arrays.equals(array, start, start + TURNED_ROW, expected, row * TURNED_ROW,
                     (row + 1) * TURNED_ROW),
          "row " + row + " at " + at);
      if (row < WIDTH - 1) {
        for (int i = start + TURNED_ROW; i < start + ROW_STRIDE; i++) {
          assertEquals(padding, array[i], "padding byte " + i);
        }
      }
    }
  }

  /**
   * TRIES times: {@code before} on this thread, then {@code a} and {@code b} at once on two
   * threads that start together, then {@code check} on this thread once both are done.
   */
  private static void together(Runnable before, Runnable a, Runnable b, Runnable check)
      throws Exception {
    CyclicBarrier barrier = new CyclicBarrier(3);
    Queue<Throwable> failures = new ConcurrentLinkedQueue<>();
    Thread[] threads = {worker(barrier, a, failures), worker(barrier, b, failures)};
    for (Thread thread : threads) {
      thread.start();
    }
    try {
      for (int t = 0; t < TRIES; t++) {
        before.run();
        barrier.await(60, TimeUnit.SECONDS);
        barrier.await(60, TimeUnit.SECONDS);
        assertTrue(failures.isEmpty(), () -> "a thread failed: " + failures.peek());
        check.run();
      }
    } finally {
      for (Thread thread : threads) {
        thread.interrupt();
        thread.join();
      }
    }
  }

  private static Thread worker(CyclicBarrier barrier, Runnable work, Queue<Throwable> failures) {
    Thread thread = new Thread(() -> {
      try {
        for (int t = 0; t < TRIES; t++) {
          barrier.await();
          try {
            work.run();
          } catch (RuntimeException | Error e) {
            failures.add(e);
          }
          barrier.await();
        }
      } catch (InterruptedException | java.util.concurrent.BrokenBarrierException e) {
        // The test ended early; it reports why.
      }
    });
    thread.setDaemon(true);
    return thread;
  }
}
