package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Java threads processing distinct frames of one pool at once through JNI, as a camera app's
 * threads do. Every thread's result must be the result one thread alone gets for the same frame and
 * feature type, computed first; what each pipeline produces is ProcessorTest's concern.
 */
@Timeout(value = 120, unit = TimeUnit.SECONDS)
class ConcurrencyTest {
  private static final int THREADS = 8;
  private static final int ROUNDS = 12;
  private static final int CHURN_INDEX = 1000;
  private static final int[] FEATURE_TYPES = {
      Processor.DETECT_CANNY, Processor.DETECT_HOUGH_LINES, Processor.DETECT_HOUGH_CIRCLES};

  /** One thread's frame: sizes differ, so that a result landing in another frame shows. */
  private static final class Frame {
    final int width;
    final int height;
    final byte[] nv21;
    final byte[][] expectedGrey = new byte[FEATURE_TYPES.length][];
    final byte[][] expectedColour = new byte[FEATURE_TYPES.length][];

    Frame(int i) {
      width = 320 + 16 * i;
      height = 240 + 8 * i;
      int[][] bars = {
          {20, 25 + 2 * i, width - 20, 35 + i},
          {30, 60, 40 + i, height - 20},
      };
      nv21 = TestScenes.barsAndDiscsNV21(width, height, bars, 50 + i);
      for (int t = 0; t < FEATURE_TYPES.length; t++) {
        try (ImagePool alone = new ImagePool(); Processor processor = new Processor()) {
          alone.addNV21Frame(0, nv21, width, height);
          processor.processImage(0, alone, FEATURE_TYPES[t]);
          expectedGrey[t] = alone.readGrey(0);
          expectedColour[t] = alone.readColour(0);
        }
      }
    }
  }

  private static List<Frame> frames() {
    List<Frame> frames = new ArrayList<>();
    for (int i = 0; i < THREADS; i++) {
      frames.add(new Frame(i));
    }
    return frames;
  }

  /**
   * Interference can only show in a result that differs from its input: every pipeline must change
   * every worker's frame, or the comparisons would pass without proving anything.
   */
  @Test
  void everyPipelineChangesEveryWorkerFrame() {
    for (Frame frame : frames()) {
      byte[] colour = NativeTestSupport.nv21ToBgr(frame.nv21, frame.width, frame.height);
      for (int t = 0; t < FEATURE_TYPES.length; t++) {
        assertFalse(Arrays.equals(colour, frame.expectedColour[t]),
            frame.width + "x" + frame.height + ", feature type " + FEATURE_TYPES[t]);
      }
    }
  }

  @ParameterizedTest(name = "shared processor: {0}")
  @ValueSource(booleans = {true, false})
  void everyThreadGetsTheSingleThreadedResultWhileThePoolChanges(boolean sharedProcessor)
      throws Exception {
    List<Frame> frames = frames();
    Queue<String> failures = new ConcurrentLinkedQueue<>();
    AtomicBoolean stop = new AtomicBoolean();
    CyclicBarrier start = new CyclicBarrier(THREADS + 1);

    try (ImagePool pool = new ImagePool(); Processor shared = new Processor()) {
      List<Thread> workers = startWorkers(failures, index -> {
        Frame frame = frames.get(index);
        try (Processor own = sharedProcessor ? null : new Processor()) {
          Processor processor = sharedProcessor ? shared : own;
          start.await();
          for (int round = 0; round < ROUNDS; round++) {
            int t = (index + round) % FEATURE_TYPES.length;
            pool.addNV21Frame(index, frame.nv21, frame.width, frame.height);
            processor.processImage(index, pool, FEATURE_TYPES[t]);
            if (!Arrays.equals(frame.expectedGrey[t], pool.readGrey(index))
                || !Arrays.equals(frame.expectedColour[t], pool.readColour(index))) {
              failures.add("thread " + index + " round " + round + " type " + t);
            }
          }
        }
      });
      Thread churn = new Thread(() -> churn(pool, start, stop, failures), "churn");
      churn.start();
      joinAll(workers);
      stop.set(true);
      churn.join();
      assertEquals(THREADS, countWorkerFrames(pool));
    }
    assertTrue(failures.isEmpty(), String.join("\n", failures));
  }

  /** Adds, reads and removes frames under indices no worker uses, until told to stop. */
  private static void churn(
      ImagePool pool, CyclicBarrier start, AtomicBoolean stop, Queue<String> failures) {
    byte[] bgr = new byte[40 * 30 * 3];
    Arrays.fill(bgr, (byte) 77);
    byte[] nv21 = TestScenes.texturedNV21(40, 30, 9);
    try {
      start.await();
      for (int n = 0; !stop.get(); n++) {
        int index = CHURN_INDEX + n % 5;
        switch (n % 3) {
          case 0:
            pool.addBgrFrame(index, bgr, 40, 30);
            break;
          case 1:
            pool.addNV21Frame(index, nv21, 40, 30);
            break;
          default:
            pool.removeFrame(index);
            break;
        }
        pool.readColour(index);
        pool.contains(index + 1);
        pool.size();
      }
    } catch (Throwable e) {
      failures.add("churn: " + e);
    }
  }

  /** One worker's part; whatever it throws is recorded as that worker's failure. */
  private interface Work {
    void run(int index) throws Exception;
  }

  /** Starts THREADS workers, worker i running {@code work} for frame index i. */
  private static List<Thread> startWorkers(Queue<String> failures, Work work) {
    List<Thread> workers = new ArrayList<>();
    for (int i = 0; i < THREADS; i++) {
      final int index = i;
      workers.add(new Thread(() -> {
        try {
          work.run(index);
        } catch (Throwable e) {
          failures.add("thread " + index + ": " + e);
        }
      }, "worker-" + i));
    }
    workers.forEach(Thread::start);
    return workers;
  }

  private static void joinAll(List<Thread> threads) throws InterruptedException {
    for (Thread thread : threads) {
      thread.join();
    }
  }

  private static int countWorkerFrames(ImagePool pool) {
    int count = 0;
    for (int i = 0; i < THREADS; i++) {
      if (pool.contains(i)) {
        count++;
      }
    }
    return count;
  }

  /**
   * Closing a processor or a pool while other threads use it waits for the calls in flight; every
   * later call fails with IllegalStateException instead of reaching freed native memory.
   */
  @ParameterizedTest(name = "close the {0}")
  @ValueSource(strings = {"processor", "pool"})
  void closingWhileOtherThreadsProcessEndsEveryThreadCleanly(String closed) throws Exception {
    Frame frame = new Frame(0);
    Queue<String> failures = new ConcurrentLinkedQueue<>();
    CyclicBarrier start = new CyclicBarrier(THREADS + 1);
    ImagePool pool = new ImagePool();
    Processor processor = new Processor();
    for (int i = 0; i < THREADS; i++) {
      pool.addNV21Frame(i, frame.nv21, frame.width, frame.height);
    }
    List<Thread> workers = startWorkers(failures, index -> {
      start.await();
      try {
        for (int round = 0;; round++) {
          processor.processImage(index, pool, FEATURE_TYPES[round % 3]);
        }
      } catch (IllegalStateException expected) {
        // Closed under this thread's feet: the only acceptable way out of the loop.
      }
    });
    start.await();
    Thread.sleep(50);
    if (closed.equals("processor")) {
      processor.close();
    } else {
      pool.close();
    }
    joinAll(workers);
    processor.close();
    pool.close();
    assertTrue(failures.isEmpty(), String.join("\n", failures));
  }
}
