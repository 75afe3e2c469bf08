package com.kestrin.vistaloom.bench;

import org.opencv.core.CvType;
import org.opencv.core.Mat;
import org.opencv.imgproc.Imgproc;

/**
 * A camera frame held the way an app using OpenCV's Java bindings would hold it: the NV21 bytes in
 * a Mat, the grey image a view of its Y plane and the colour image converted once, the same layout
 * as the pool's. Keeps copies of both images to put them back after a pipeline.
 */
final class JavaFrame implements AutoCloseable {
  final Mat grey;
  final Mat colour = new Mat();
  private final Mat nv21;
  private final Mat pristineGrey;
  private final Mat pristineColour;

  JavaFrame(byte[] bytes, int width, int height) {
    nv21 = new Mat(height * 3 / 2, width, CvType.CV_8UC1);
    nv21.put(0, 0, bytes);
    grey = nv21.submat(0, height, 0, width);
    Imgproc.cvtColor(nv21, colour, Imgproc.COLOR_YUV2BGR_NV21);
    pristineGrey = grey.clone();
    pristineColour = colour.clone();
  }

  /** copyTo into images of the right size and type writes their buffers in place. */
  void restore() {
    pristineGrey.copyTo(grey);
    pristineColour.copyTo(colour);
  }

  byte[] greyBytes() {
    byte[] bytes = new byte[(int) grey.total()];
    grey.get(0, 0, bytes);
    return bytes;
  }

  byte[] colourBytes() {
    byte[] bytes = new byte[(int) (colour.total() * colour.channels())];
    colour.get(0, 0, bytes);
    return bytes;
  }

  @Override
  public void close() {
    grey.release();
    colour.release();
    nv21.release();
    pristineGrey.release();
    pristineColour.release();
  }
}
