package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.jni.image_poolJNI;
import com.kestrin.vistaloom.jni.vistaloomJNI;

/**
 * The fixed cost of one call into the library: processImage with a feature type that selects
 * nothing, on the smallest frame an NV21 pool can hold (2x2, since NV21 sizes are even), so that
 * the call does everything but a pipeline: cross JNI, look the frame up, check the type and return.
 * Measured through the raw entry point and through the {@link Processor} wrapper with its locks,
 * against a native method with the same parameters that does nothing.
 */
final class JniCallBench {
  private static final int INDEX = 0;
  private static final int NO_FEATURE = 7;

  private JniCallBench() {}

  static void run(boolean quick, Report report) {
    int batch = quick ? 1_000 : 20_000;
    int warmupBatches = quick ? 2 : 100;
    int rounds = quick ? 3 : 301;
    byte[] frame = new byte[2 * 2 * 3 / 2];

    long rawProcessor = vistaloomJNI.new_Processor();
    long rawPool = image_poolJNI.new_image_pool();
    try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
      image_poolJNI.addNV21(rawPool, null, INDEX, frame, 2, 2, false);
      pool.addNV21Frame(INDEX, frame, 2, 2);

      // Enough calls for the JIT to compile all three loops before anything is timed.
      for (int i = 0; i < warmupBatches; i++) {
        emptyBatch(batch, rawProcessor, rawPool);
        rawBatch(batch, rawProcessor, rawPool);
        wrapperBatch(batch, processor, pool);
      }
      Samples empty = new Samples();
      Samples raw = new Samples();
      Samples wrapper = new Samples();
      for (int round = 0; round < rounds; round++) {
        // The order turns every round, so that none of the three always runs first.
        for (int k = 0; k < 3; k++) {
          switch ((round + k) % 3) {
            case 0:
              empty.add((double) emptyBatch(batch, rawProcessor, rawPool) / batch);
              break;
            case 1:
              raw.add((double) rawBatch(batch, rawProcessor, rawPool) / batch);
              break;
            default:
              wrapper.add((double) wrapperBatch(batch, processor, pool) / batch);
              break;
          }
        }
      }
      report.say("No-op call (feature type %d on a 2x2 frame), median of %d batches of %d calls:",
          NO_FEATURE, rounds, batch);
      report.say("  empty native method         %7.1f ns  (spread %.0f%%)", empty.median(),
          100 * empty.relativeSpread());
      report.say("  vistaloomJNI (raw)          %7.1f ns  (spread %.0f%%)", raw.median(),
          100 * raw.relativeSpread());
      report.say("  Processor.processImage      %7.1f ns  (spread %.0f%%)", wrapper.median(),
          100 * wrapper.relativeSpread());
      report.record("jni", "empty", empty.median());
      report.record("jni", "raw", raw.median());
      report.record("jni", "wrapper", wrapper.median());
    } finally {
      image_poolJNI.delete_image_pool(rawPool);
      vistaloomJNI.delete_Processor(rawProcessor);
    }
  }

  private static long emptyBatch(int calls, long processor, long pool) {
    long start = System.nanoTime();
    for (int i = 0; i < calls; i++) {
      BenchNative.emptyCall(processor, null, INDEX, pool, null, NO_FEATURE);
    }
    return System.nanoTime() - start;
  }

  private static long rawBatch(int calls, long processor, long pool) {
    long start = System.nanoTime();
    for (int i = 0; i < calls; i++) {
      vistaloomJNI.Processor_processImage(processor, null, INDEX, pool, null, NO_FEATURE);
    }
    return System.nanoTime() - start;
  }

  private static long wrapperBatch(int calls, Processor processor, ImagePool pool) {
    long start = System.nanoTime();
    for (int i = 0; i < calls; i++) {
      processor.processImage(INDEX, pool, NO_FEATURE);
    }
    return System.nanoTime() - start;
  }
}
