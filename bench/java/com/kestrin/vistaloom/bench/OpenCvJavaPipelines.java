package com.kestrin.vistaloom.bench;

import org.opencv.core.Mat;
import org.opencv.core.Point;
import org.opencv.core.Scalar;
import org.opencv.core.Size;
import org.opencv.imgproc.Imgproc;

/**
 * The three pipelines as an app would write them with OpenCV's own Java bindings, on a frame it
 * already holds in two {@link Mat}s: the same calls with the same arguments as the library makes.
 * It is written to be fast, the way a careful author would write it: the intermediate images, the
 * detector results and the points and colours are allocated once and reused for every frame.
 *
 * <p>{@link #nativeCalls} counts the calls into OpenCV's native library (each binding method, a
 * {@code Mat}'s {@code rows()} and {@code get} among them, is one JNI call).
 */
final class OpenCvJavaPipelines {
  private static final Scalar SHADOW = new Scalar(0, 0, 0, 0);
  private static final Scalar COLOUR = new Scalar(255, 255, 0, 0);
  private static final int OFFSET = -2;
  private static final int RESIZE_FACTOR = 2;

  private final Mat edges = new Mat();
  private final Mat small = new Mat();
  private final Mat smallEdges = new Mat();
  private final Mat lines = new Mat();
  private final Mat circles = new Mat();
  private final Size smallSize = new Size();
  private final Size blurSize = new Size(5, 5);
  private final Point pt1 = new Point();
  private final Point pt2 = new Point();
  private int[] segments = new int[0];
  private float[] found = new float[0];
  int nativeCalls;

  void run(int featureType, Mat grey, Mat colour) {
    switch (featureType) {
      case 0:
        edgeView(grey, colour);
        break;
      case 1:
        lineOverlay(grey, colour);
        break;
      case 2:
        circleOverlay(grey, colour);
        break;
      default:
        break;
    }
  }

  void edgeView(Mat grey, Mat colour) {
    edgeColour(grey, colour);
    edges.copyTo(grey);
    nativeCalls++;
  }

  /** The edge view's colour image only, for callers that show nothing but the colour image. */
  void edgeColour(Mat grey, Mat colour) {
    Imgproc.Canny(grey, edges, 10, 100, 3, false);
    Imgproc.cvtColor(edges, colour, Imgproc.COLOR_GRAY2BGR, 0);
    nativeCalls += 2;
  }

  void lineOverlay(Mat grey, Mat colour) {
    halfSize(grey);
    Imgproc.Canny(small, smallEdges, 20, 200, 3, false);
    Imgproc.HoughLinesP(smallEdges, lines, 1, Math.PI / 180, 80, 30, 10);
    int count = lines.rows();
    nativeCalls += 3;
    if (count == 0) {
      return;
    }
    if (segments.length < count * 4) {
      segments = new int[count * 4];
    }
    lines.get(0, 0, segments);
    nativeCalls += 1 + 2 * count;
    for (int n = 0; n < count; n++) {
      int x1 = segments[4 * n] * RESIZE_FACTOR;
      int y1 = segments[4 * n + 1] * RESIZE_FACTOR;
      int x2 = segments[4 * n + 2] * RESIZE_FACTOR;
      int y2 = segments[4 * n + 3] * RESIZE_FACTOR;
      place(pt1, x1 + OFFSET, y1 + OFFSET);
      place(pt2, x2 + OFFSET, y2 + OFFSET);
      Imgproc.line(colour, pt1, pt2, SHADOW, 3, Imgproc.LINE_8, 0);
      place(pt1, x1, y1);
      place(pt2, x2, y2);
      Imgproc.line(colour, pt1, pt2, COLOUR, 3, Imgproc.LINE_8, 0);
    }
  }

  void circleOverlay(Mat grey, Mat colour) {
    halfSize(grey);
    Imgproc.GaussianBlur(small, small, blurSize, 2, 2, org.opencv.core.Core.BORDER_DEFAULT);
    Imgproc.HoughCircles(small, circles, Imgproc.HOUGH_GRADIENT, 2, small.rows() / 8, 200, 100,
        small.cols() / 25, small.cols() / 6);
    // HoughCircles returns one row of (x, y, r) triples.
    int count = (int) circles.total();
    // GaussianBlur, three Mat dimensions, HoughCircles and total().
    nativeCalls += 6;
    if (count == 0) {
      return;
    }
    if (found.length < count * 3) {
      found = new float[count * 3];
    }
    circles.get(0, 0, found);
    nativeCalls += 1 + 4 * count;
    for (int n = 0; n < count; n++) {
      int cx = (int) Math.rint(found[3 * n] * RESIZE_FACTOR);
      int cy = (int) Math.rint(found[3 * n + 1] * RESIZE_FACTOR);
      int radius = (int) Math.rint(found[3 * n + 2] * RESIZE_FACTOR);
      place(pt1, cx + OFFSET, cy + OFFSET);
      place(pt2, cx, cy);
      Imgproc.circle(colour, pt1, 3, SHADOW, -1, Imgproc.LINE_8, 0);
      Imgproc.circle(colour, pt2, 3, COLOUR, -1, Imgproc.LINE_8, 0);
      Imgproc.circle(colour, pt1, radius, SHADOW, 3, Imgproc.LINE_8, 0);
      Imgproc.circle(colour, pt2, radius, COLOUR, 3, Imgproc.LINE_8, 0);
    }
  }

  private static void place(Point point, int x, int y) {
    point.x = x;
    point.y = y;
  }

  private void halfSize(Mat grey) {
    smallSize.width = grey.cols() / 2;
    smallSize.height = grey.rows() / 2;
    Imgproc.resize(grey, small, smallSize, 0, 0, Imgproc.INTER_LINEAR);
    nativeCalls += 3;
  }
}
