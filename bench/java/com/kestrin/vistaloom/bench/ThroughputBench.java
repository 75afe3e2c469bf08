package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.PoolHandles;
import com.kestrin.vistaloom.Processor;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicReference;

/**
 * Frames per second with 1, 2 and 4 Java threads at once, each working on its own frame of one
 * shared pool through one shared Processor, as an app with several camera streams would. Each frame
 * is restored before every call, so the figures include one frame copy per call.
 */
final class ThroughputBench {
  private static final int MAX_THREADS = 4;

  private ThroughputBench() {}

  static void run(boolean quick, int width, int height, int[] threadCounts, Report report)
      throws InterruptedException {
    int callsPerThread = quick ? 2 : 120;
    int rounds = quick ? 1 : 5;
    byte[] nv21 = BenchNative.sceneNV21(width, height);
    long[] snapshots = new long[MAX_THREADS];
    try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
      for (int t = 0; t < MAX_THREADS; t++) {
        pool.addNV21Frame(t, nv21, width, height);
        snapshots[t] = BenchNative.snapshot(PoolHandles.handleOf(pool), t);
      }
      report.say("Throughput at %dx%d, frames/s (median of %d rounds of %d calls per thread; "
              + "speed-up over 1 thread):",
          width, height, rounds, callsPerThread);
      for (int mode = 0; mode < PeerBench.MODES.length; mode++) {
        StringBuilder line = new StringBuilder();
        double single = 0;
        for (int threads : threadCounts) {
          // One untimed round lets the JIT and the allocator settle for this many threads.
          runRound(processor, pool, snapshots, mode, threads, callsPerThread);
          Samples framesPerSecond = new Samples();
          for (int round = 0; round < rounds; round++) {
            long nanos = runRound(processor, pool, snapshots, mode, threads, callsPerThread);
            framesPerSecond.add(threads * callsPerThread * 1e9 / nanos);
          }
          double fps = framesPerSecond.median();
          if (threads == 1) {
            single = fps;
          }
          line.append(String.format(java.util.Locale.ROOT, "  %d thread%s %7.1f (x%.2f)", threads,
              threads == 1 ? " " : "s", fps, single > 0 ? fps / single : 0));
          report.record("throughput", PeerBench.MODES[mode], width + "x" + height, threads, fps);
        }
        report.say("  %-8s%s", PeerBench.MODES[mode], line);
      }
    } finally {
      for (long snapshot : snapshots) {
        BenchNative.freeSnapshot(snapshot);
      }
    }
  }

  // Wall time from the moment all threads are released until the last one finishes.
  private static long runRound(Processor processor, ImagePool pool, long[] snapshots, int mode,
      int threads, int calls) throws InterruptedException {
    CountDownLatch ready = new CountDownLatch(threads);
    CountDownLatch go = new CountDownLatch(1);
    AtomicReference<Throwable> failure = new AtomicReference<>();
    Thread[] workers = new Thread[threads];
    for (int t = 0; t < threads; t++) {
      final int index = t;
      workers[t] = new Thread(() -> {
        try {
          ready.countDown();
          go.await();
          for (int i = 0; i < calls; i++) {
            BenchNative.restore(snapshots[index]);
            processor.processImage(index, pool, mode);
          }
        } catch (Throwable e) {
          failure.compareAndSet(null, e);
        }
      });
      workers[t].start();
    }
    ready.await();
    long start = System.nanoTime();
    go.countDown();
    for (Thread worker : workers) {
      worker.join();
    }
    long nanos = System.nanoTime() - start;
    if (failure.get() != null) {
      throw new IllegalStateException("a benchmark thread failed", failure.get());
    }
    return nanos;
  }
}
