package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.Processor;
import com.kestrin.vistaloom.demo.CameraFrame;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import java.util.function.IntSupplier;
import java.util.function.LongSupplier;

/**
 * The overlays' results as numbers for an app that draws them over the camera's own preview:
 * camera planes in, then findLines or findCircles into a buffer made once. Against the same done
 * with OpenCV's Java bindings ({@link OpenCvJavaAsData}), and against the same app's pixel path of
 * today (planes in, processImage, readRgba; {@link WholeFrameBench.Library}), in the same run, on
 * the same camera buffers, rotation 90.
 *
 * <p>The library and the peer must first give the same results, or the run stops there. The
 * ratios are the medians of rounds of alternate frames, as in the whole-frame benchmark, whose
 * helpers this uses.
 */
final class AsDataBench {
  private static final String[] MODES = {"lines", "circles"};
  private static final int INDEX = 0;
  private static final int DEGREES = 90;
  private static final int ROOM = 4 * 4096;

  private AsDataBench() {}

  /** Each size is {width, height, row stride}. */
  static void run(boolean quick, int[][] sizes, Report report) {
    AlternatingRounds timing = new AlternatingRounds(quick);
    int counted = quick ? 3 : 30;
    report.say("As data, camera planes to segments or circles (rotation %d), library vs "
            + "OpenCV-Java as data and vs the library's pixel path (processImage, readRgba); "
            + "medians of alternate frames, the ratio is the median of %d rounds' ratios:",
        DEGREES, timing.rounds);
    for (int[] size : sizes) {
      int width = size[0];
      int height = size[1];
      CameraFrame camera =
          new CameraFrame(BenchNative.sceneNV21(width, height), width, height, size[2]);
      int outStride = 4 * height;
      ByteBuffer pixelsOut = ByteBuffer.allocateDirect(outStride * width);
      IntBuffer segments =
          ByteBuffer.allocateDirect(4 * ROOM).order(ByteOrder.nativeOrder()).asIntBuffer();
      FloatBuffer circles =
          ByteBuffer.allocateDirect(4 * ROOM).order(ByteOrder.nativeOrder()).asFloatBuffer();
      try (Processor processor = new Processor(); ImagePool pool = new ImagePool()) {
        WholeFrameBench.Library pixels =
            new WholeFrameBench.Library(processor, pool, camera, pixelsOut, outStride);
        OpenCvJavaAsData peer = new OpenCvJavaAsData(camera);
        for (String mode : MODES) {
          boolean lines = mode.equals("lines");
          WholeFrameBench.Frame data = () -> {
            camera.addTo(pool, INDEX);
            if (lines) {
              processor.findLines(INDEX, pool, DEGREES, segments);
            } else {
              processor.findCircles(INDEX, pool, DEGREES, circles);
            }
            return 2;
          };
          WholeFrameBench.Frame peerFrame = () -> {
            peer.find(lines);
            return 0;
          };
          int featureType = lines ? Processor.DETECT_HOUGH_LINES : Processor.DETECT_HOUGH_CIRCLES;
          WholeFrameBench.Frame pixelFrame = () -> pixels.run(featureType);
          String name = width + "x" + height + "/" + size[2];
          IntSupplier find = () -> {
            camera.addTo(pool, INDEX);
            return lines ? processor.findLines(INDEX, pool, DEGREES, segments)
                         : processor.findCircles(INDEX, pool, DEGREES, circles);
          };
          checkSame(mode + " at " + name, lines, find, peer, segments, circles);

          LongSupplier dataTime = () -> WholeFrameBench.time(data);
          LongSupplier peerTime = () -> WholeFrameBench.time(peerFrame);
          LongSupplier pixelTime = () -> WholeFrameBench.time(pixelFrame);
          timing.warmUp(dataTime, peerTime);
          timing.warmUp(dataTime, pixelTime);
          long conversions = BenchNative.colourConversions();
          WholeFrameBench.Cost dataCost = WholeFrameBench.Cost.of(counted, data);
          String conversionsPerFrame = conversions < 0
              ? "n/a"
              : String.format(java.util.Locale.ROOT, "%.2f",
                  (double) (BenchNative.colourConversions() - conversions) / counted);
          AlternatingRounds.Result vsPeer = timing.measure(dataTime, peerTime);
          AlternatingRounds.Result vsPixels = timing.measure(dataTime, pixelTime);
          report.say("  %-8s %-14s as data %7.3f ms  OpenCV-Java %7.3f ms  ratio %.3f "
                  + "(rounds %.3f to %.3f)  pixel path %7.3f ms  ratio %.3f (rounds %.3f to "
                  + "%.3f)  Java bytes/frame %s  colour conversions/frame %s",
              mode, name, vsPeer.library.median() / 1e6, vsPeer.peer.median() / 1e6,
              vsPeer.ratios.median(), vsPeer.ratios.min(), vsPeer.ratios.max(),
              vsPixels.peer.median() / 1e6, vsPixels.ratios.median(), vsPixels.ratios.min(),
              vsPixels.ratios.max(), dataCost.javaBytes(), conversionsPerFrame);
          report.record("data", mode, name, vsPeer.library.median(), vsPeer.peer.median(),
              vsPeer.ratios.median(), vsPeer.ratios.min(), vsPeer.ratios.max(),
              vsPixels.peer.median(), vsPixels.ratios.median(), vsPixels.ratios.min(),
              vsPixels.ratios.max(), dataCost.javaBytes(), conversionsPerFrame);
        }
        peer.release();
      }
    }
  }

  /** Timing different work would be worthless: both sides must find the same, value for value. */
  private static void checkSame(String what, boolean lines, IntSupplier library,
      OpenCvJavaAsData peer, IntBuffer segments, FloatBuffer circles) {
    int count = library.getAsInt();
    peer.find(lines);
    boolean same = lines ? peer.sameSegments(count, segments) : peer.sameCircles(count, circles);
    if (!same) {
      throw new IllegalStateException(
          "as data, " + what + ": the library and OpenCV-Java find different results");
    }
  }
}
