package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.CircleOptions;
import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.LineOptions;
import com.kestrin.vistaloom.Processor;
import java.util.Arrays;

/**
 * What findLines and findCircles found on one frame, in the shown picture's pixels: the numbers
 * that the data panel and the phone panel draw.
 */
final class Detections {
  /** The most segments and circles kept; the counts may be higher. */
  static final int ROOM = 1024;

  private final int[] segmentRoom = new int[4 * ROOM];
  private final float[] circleRoom = new float[3 * ROOM];
  int segmentCount;
  int circleCount;
  /** x1, y1, x2, y2 of each segment kept. */
  int[] segments = new int[0];
  /** x, y, radius of each circle kept. */
  float[] circles = new float[0];

  /** Searches frame {@code index} as {@code framing} shows it, with the given options. */
  void find(Processor processor, ImagePool pool, int index, Framing framing,
      LineOptions lineOptions, CircleOptions circleOptions) {
    segmentCount =
        Math.max(0, processor.findLines(index, pool, framing, lineOptions, segmentRoom, 0));
    circleCount =
        Math.max(0, processor.findCircles(index, pool, framing, circleOptions, circleRoom, 0));
    segments = Arrays.copyOf(segmentRoom, 4 * Math.min(segmentCount, ROOM));
    circles = Arrays.copyOf(circleRoom, 3 * Math.min(circleCount, ROOM));
  }

  /** "N segments, M circles". */
  String counts() {
    return segmentCount + " segments, " + circleCount + " circles";
  }
}
