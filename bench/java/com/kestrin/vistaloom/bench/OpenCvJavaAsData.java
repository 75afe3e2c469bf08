package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.demo.CameraFrame;
import java.nio.FloatBuffer;
import java.nio.IntBuffer;
import org.opencv.core.CvType;
import org.opencv.core.Mat;
import org.opencv.core.Size;
import org.opencv.imgproc.Imgproc;

/**
 * The overlays' results as numbers, as an app would get them with OpenCV's own Java bindings: a
 * Mat over the camera's Y plane, the same half-size detection as the library, the results in a
 * reused Mat read back with {@code get}, then scaled to the full frame and turned by a quarter
 * turn clockwise in Java, as the library hands them out. Everything is allocated once.
 *
 * <p>Made for a crop, it searches only that region of the plane, as an image of its own: the Mat
 * starts at the region's first sample and knows nothing outside it, so that OpenCV's filters fill
 * their borders from the region alone, as the library's do.
 */
final class OpenCvJavaAsData {
  private static final int RESIZE_FACTOR = 2;

  private final Mat y;
  private final int width;
  private final int height;
  private final Mat small = new Mat();
  private final Mat smallEdges = new Mat();
  private final Mat lines = new Mat();
  private final Mat circles = new Mat();
  private final Size smallSize;
  private final Size blurSize = new Size(5, 5);
  private int[] halfSegments = new int[0];
  private float[] halfCircles = new float[0];
  /** The results of the last frame, full-frame and turned, and how many there were. */
  int[] segments = new int[0];
  float[] found = new float[0];
  int count;

  OpenCvJavaAsData(CameraFrame frame) {
    this(frame, 0, 0, frame.width, frame.height);
  }

  /** Searches only the crop {@code cropX, cropY, cropWidth, cropHeight} of the Y plane. */
  OpenCvJavaAsData(CameraFrame frame, int cropX, int cropY, int cropWidth, int cropHeight) {
    int first = cropY * frame.rowStride + cropX;
    int extent = (cropHeight - 1) * frame.rowStride + cropWidth;
    y = new Mat(
        cropHeight, cropWidth, CvType.CV_8UC1, frame.y.slice(first, extent), frame.rowStride);
    width = cropWidth;
    height = cropHeight;
    smallSize = new Size(width / RESIZE_FACTOR, height / RESIZE_FACTOR);
  }

  /** The segments when {@code lines}, otherwise the circles; returns how many. */
  int find(boolean lines) {
    return lines ? findLines() : findCircles();
  }

  /** The segments of the Y plane, turned 90 degrees clockwise; returns how many. */
  int findLines() {
    Imgproc.resize(y, small, smallSize, 0, 0, Imgproc.INTER_LINEAR);
    Imgproc.Canny(small, smallEdges, 20, 200, 3, false);
    Imgproc.HoughLinesP(smallEdges, lines, 1, Math.PI / 180, 80, 30, 10);
    count = lines.rows();
    if (halfSegments.length < 4 * count) {
      halfSegments = new int[4 * count];
      segments = new int[4 * count];
    }
    if (count > 0) {
      lines.get(0, 0, halfSegments);
    }
    for (int i = 0; i < 2 * count; i++) {
      int x = halfSegments[2 * i] * RESIZE_FACTOR;
      int yy = halfSegments[2 * i + 1] * RESIZE_FACTOR;
      segments[2 * i] = height - 1 - yy;
      segments[2 * i + 1] = x;
    }
    return count;
  }

  /** The circles of the Y plane, centres turned 90 degrees clockwise; returns how many. */
  int findCircles() {
    Imgproc.resize(y, small, smallSize, 0, 0, Imgproc.INTER_LINEAR);
    Imgproc.GaussianBlur(small, small, blurSize, 2, 2, org.opencv.core.Core.BORDER_DEFAULT);
    int smallRows = (int) smallSize.height;
    int smallCols = (int) smallSize.width;
    Imgproc.HoughCircles(small, circles, Imgproc.HOUGH_GRADIENT, 2, smallRows / 8, 200, 100,
        smallCols / 25, smallCols / 6);
    count = (int) circles.total();
    if (halfCircles.length < 3 * count) {
      halfCircles = new float[3 * count];
      found = new float[3 * count];
    }
    if (count > 0) {
      circles.get(0, 0, halfCircles);
    }
    float bottom = height - 1;
    for (int i = 0; i < count; i++) {
      float x = halfCircles[3 * i] * RESIZE_FACTOR;
      float yy = halfCircles[3 * i + 1] * RESIZE_FACTOR;
      found[3 * i] = bottom - yy;
      found[3 * i + 1] = x;
      found[3 * i + 2] = halfCircles[3 * i + 2] * RESIZE_FACTOR;
    }
    return count;
  }

  /** Whether the library found exactly the segments of the last {@link #findLines}. */
  boolean sameSegments(int libraryCount, IntBuffer library) {
    boolean same = libraryCount == count && 4 * count <= library.capacity();
    for (int i = 0; same && i < 4 * count; i++) {
      same = library.get(i) == segments[i];
    }
    return same;
  }

  /** Whether the library found exactly the circles of the last {@link #findCircles}. */
  boolean sameCircles(int libraryCount, FloatBuffer library) {
    boolean same = libraryCount == count && 3 * count <= library.capacity();
    for (int i = 0; same && i < 3 * count; i++) {
      same = library.get(i) == found[i];
    }
    return same;
  }

  /**
   * Lets go of the reused Mats' pixels: the next call makes them anew, where the heap then puts
   * them, and the calls after it reuse them again.
   */
  void dropBuffers() {
    small.release();
    smallEdges.release();
    lines.release();
    circles.release();
  }

  void release() {
    y.release();
    dropBuffers();
  }
}
