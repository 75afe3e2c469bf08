package com.kestrin.vistaloom;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.kestrin.vistaloom.testing.NativeTestSupport;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.ThreadLocalRandom;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * Two threads on the same frame of one pool, as a camera app's analysis thread and UI thread are:
 * one adds and processes frame 0 while the other replaces or reads it. Every image either thread
 * sees must be one whole frame, before or after processing, never a mix of two frames or a frame
 * half written. The expected images are computed with OpenCV directly.
 *
 * <p>The numbers of tries are sized from how often the fault showed while calls on one frame could
 * still overlap, on a 15-core x86 machine: a mixed colour image in about 1 of 500 replace tries and
 * a torn image in about 1 of 16 read tries, the first of them after at most a few thousand and a
 * few hundred tries. At the counts below every such run failed; the system property {@code
 * vistaloom.race.tries} overrides both.
 */
@Timeout(value = 240, unit = TimeUnit.SECONDS)
class FrameRaceTest {
  private static final int REPLACE_TRIES = Integer.getInteger("vistaloom.race.tries", 5_000);
  private static final int READ_TRIES = Integer.getInteger("vistaloom.race.tries", 2_000);
  private static final int WIDTH = 160;
  private static final int HEIGHT = 120;
  private static final int INDEX = 0;

  /** One frame and the images it may legitimately show. */
  private static final class Frame {
    final int width;
    final int height;
    final byte[] nv21;
    final byte[] grey;
    final byte[] bgr;
    final byte[] lines;
    final byte[] edges;
    final byte[] edgesBgr;

    Frame(int width, int height, int[][] bars, long seed) {
      this.width = width;
      this.height = height;
      nv21 = TestScenes.barsNV21(width, height, bars, seed);
      grey = TestScenes.yPlane(nv21, width, height);
      bgr = NativeTestSupport.nv21ToBgr(nv21, width, height);
      lines = NativeTestSupport.lineOverlay(grey, width, height, bgr);
      edges = NativeTestSupport.canny(grey, width, height, 10, 100, 3, false);
      edgesBgr = TestScenes.greyToBgr(edges);
    }

    void addTo(ImagePool pool) {
      pool.addNV21Frame(INDEX, nv21, width, height);
    }
  }

  // Two frames whose bars cross differently, so that one frame's segments drawn on the other's
  // colour image match neither frame's overlay.
  private static Frame first(int width, int height) {
    return new Frame(width, height, new int[][] {{5, 10, width - 5, height - 10}}, 1);
  }

  private static Frame second(int width, int height) {
    return new Frame(width, height, new int[][] {{5, height - 10, width - 5, 10}}, 2);
  }

  @Test
  void theFramesDifferInEveryImageTheTestsTellApart() {
    Frame a = first(WIDTH, HEIGHT);
    Frame b = second(WIDTH, HEIGHT);
    assertFalse(Arrays.equals(a.bgr, a.lines), "the first frame must have segments to draw");
    assertFalse(Arrays.equals(b.bgr, b.lines), "the second frame must have segments to draw");
    byte[] mixed = NativeTestSupport.lineOverlay(a.grey, WIDTH, HEIGHT, b.bgr);
    assertFalse(Arrays.equals(mixed, b.lines) || Arrays.equals(mixed, b.bgr));
    assertFalse(Arrays.equals(a.edges, b.edges));
  }

  /**
   * A frame replaced between the processor's look-ups of its grey and its colour image would pair
   * the old grey with the new colour: the overlay of one frame on the other's picture or, when the
   * two differ in size, a refusal of a frame that was never bad. Each try replaces the frame once,
   * while it is processed: the processing thread starts after a random delay within about two
   * replaces' time, so that over many tries the replace lands at every point of the call.
   */
  @ParameterizedTest(name = "frames of the same size: {0}")
  @ValueSource(booleans = {true, false})
  void replacingAFrameWhileItIsProcessedNeverMixesTwoFrames(boolean sameSize) throws Exception {
    Frame a = first(WIDTH, HEIGHT);
    Frame b = sameSize ? second(WIDTH, HEIGHT) : second(WIDTH + 32, HEIGHT + 24);
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      long spreadNanos = 2 * nanosPerAdd(pool, a);
      Frame[] next = {a};
      Stepper replacer = new Stepper(() -> {
        next[0] = next[0] == a ? b : a;
        next[0].addTo(pool);
      });
      a.addTo(pool);
      List<String> faults = race(REPLACE_TRIES, replacer, () -> {
        replacer.stepOnce();
        spin(ThreadLocalRandom.current().nextLong(spreadNanos));
        processor.processImage(INDEX, pool, Processor.DETECT_HOUGH_LINES);
        replacer.awaitStep();
        byte[] colour = pool.readColour(INDEX);
        return oneOf(colour, a.bgr, a.lines, b.bgr, b.lines) ? null : "mixed colour image";
      });
      assertEquals(List.of(), faults);
    }
  }

  /** A read while the edge view writes the frame would copy out a half-written image. */
  @Test
  void readingAFrameWhileItIsProcessedGivesItWholeBeforeOrAfter() throws Exception {
    Frame a = first(WIDTH, HEIGHT);
    Frame b = second(WIDTH, HEIGHT);
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      a.addTo(pool);
      Stepper analysis = new Stepper(() -> {
        for (Frame frame : new Frame[] {a, b}) {
          frame.addTo(pool);
          processor.processImage(INDEX, pool, Processor.DETECT_CANNY);
        }
      });
      List<String> faults = race(READ_TRIES, analysis, () -> {
        byte[] grey = pool.readGrey(INDEX);
        byte[] colour = pool.readColour(INDEX);
        if (!oneOf(grey, a.grey, a.edges, b.grey, b.edges)) {
          return "torn grey image";
        }
        return oneOf(colour, a.bgr, a.edgesBgr, b.bgr, b.edgesBgr) ? null : "torn colour image";
      });
      assertEquals(List.of(), faults);
    }
  }

  /**
   * While a call holds frame 0 (here the test itself holds what such a call holds), a call on
   * frame 1 runs to the end, and a read of frame 0 waits until frame 0 is let go.
   */
  @Test
  void aCallWaitsOnlyForCallsOnItsOwnFrame() throws Exception {
    Frame a = first(WIDTH, HEIGHT);
    try (ImagePool pool = new ImagePool(); Processor processor = new Processor()) {
      a.addTo(pool);
      pool.addNV21Frame(INDEX + 1, a.nv21, WIDTH, HEIGHT);
      byte[][] read = new byte[1][];
      Thread sameFrame = new Thread(() -> read[0] = pool.readColour(INDEX));
      synchronized (pool.frameLock(INDEX)) {
        Thread otherFrame =
            new Thread(() -> processor.processImage(INDEX + 1, pool, Processor.DETECT_CANNY));
        otherFrame.start();
        otherFrame.join(TimeUnit.SECONDS.toMillis(60));
        assertFalse(otherFrame.isAlive(), "a call on frame 1 waited for frame 0");

        sameFrame.start();
        while (sameFrame.getState() != Thread.State.BLOCKED && sameFrame.isAlive()) {
          Thread.onSpinWait();
        }
        assertEquals(Thread.State.BLOCKED, sameFrame.getState(), "the read did not wait");
      }
      sameFrame.join();
      assertArrayEquals(a.bgr, read[0]);
      assertArrayEquals(a.edgesBgr, pool.readColour(INDEX + 1));
    }
  }

  /** One try: null when what it saw was whole, else what was wrong. */
  private interface Try {
    String run();
  }

  /**
   * A second thread that runs its step in a loop, or once per request when the try asks for it
   * with {@link #stepOnce}. It spins rather than parks between steps, so that a step starts
   * within a fraction of a microsecond of its request.
   */
  private static final class Stepper extends Thread {
    private final Runnable step;
    private final Queue<Throwable> failures = new ConcurrentLinkedQueue<>();
    private volatile boolean paced;
    private volatile boolean stop;
    private volatile long requested;
    private volatile long done;

    Stepper(Runnable step) {
      super("frame-race");
      this.step = step;
    }

    void stepOnce() {
      paced = true;
      requested++;
    }

    void awaitStep() {
      while (done != requested && failures.isEmpty()) {
        Thread.onSpinWait();
      }
    }

    void finish() throws InterruptedException {
      stop = true;
      join();
    }

    @Override
    public void run() {
      try {
        while (!stop) {
          if (paced) {
            long wanted = requested;
            if (wanted == done) {
              Thread.onSpinWait();
              continue;
            }
            step.run();
            done = wanted;
          } else {
            step.run();
          }
        }
      } catch (Throwable e) {
        failures.add(e);
      }
    }
  }

  /**
   * Starts {@code other}, makes {@code tries} tries and returns the distinct faults seen (an
   * exception counts as one), each with how often and at which try first.
   */
  private static List<String> race(int tries, Stepper other, Try attempt) throws Exception {
    List<String> kinds = new ArrayList<>();
    List<int[]> counts = new ArrayList<>();
    other.start();
    try {
      for (int i = 0; i < tries && other.failures.isEmpty(); i++) {
        String fault;
        try {
          fault = attempt.run();
        } catch (RuntimeException e) {
          fault = e.toString();
        }
        if (fault != null) {
          int k = kinds.indexOf(fault);
          if (k < 0) {
            kinds.add(fault);
            counts.add(new int[] {0, i});
            k = kinds.size() - 1;
          }
          counts.get(k)[0]++;
        }
      }
    } finally {
      other.finish();
    }
    List<String> faults = new ArrayList<>();
    for (Throwable e : other.failures) {
      faults.add("other thread: " + e);
    }
    for (int k = 0; k < kinds.size(); k++) {
      faults.add(String.format("%s: %d of %d tries, first at try %d", kinds.get(k),
          counts.get(k)[0], tries, counts.get(k)[1]));
    }
    if (!faults.isEmpty()) {
      System.out.println("frame race: " + faults);
    }
    return faults;
  }

  /** The mean time of one add, after a few to warm up. */
  private static long nanosPerAdd(ImagePool pool, Frame frame) {
    for (int i = 0; i < 200; i++) {
      frame.addTo(pool);
    }
    long start = System.nanoTime();
    for (int i = 0; i < 200; i++) {
      frame.addTo(pool);
    }
    return Math.max(1, (System.nanoTime() - start) / 200);
  }

  private static void spin(long nanos) {
    long end = System.nanoTime() + nanos;
    while (System.nanoTime() < end) {
      Thread.onSpinWait();
    }
  }

  private static boolean oneOf(byte[] image, byte[]... allowed) {
    for (byte[] candidate : allowed) {
      if (Arrays.equals(image, candidate)) {
        return true;
      }
    }
    return false;
  }
}
