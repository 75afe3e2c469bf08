package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.demo.CameraFrame;
import java.nio.ByteBuffer;
import org.opencv.core.Core;
import org.opencv.core.CvType;
import org.opencv.core.Mat;
import org.opencv.imgproc.Imgproc;

/**
 * The whole frame as an app would write it with OpenCV's own Java bindings: camera planes in,
 * one pipeline, RGBA rotated for the screen out, as fast as OpenCV 4.6's Java API allows.
 *
 * <p>Mats are made once, over the camera's plane buffers and over the output buffer (the
 * {@code Mat(rows, cols, type, ByteBuffer, step)} constructor wraps a direct buffer without a
 * copy), so that nothing is allocated per frame. {@code cvtColorTwoPlane} reads the Y plane and
 * the interleaved chroma where they lie, with their row strides; the pipelines read the Y plane in
 * place as the grey image. The Java API has no call that converts and rotates at once, so the
 * colour goes to RGBA in a reused Mat and {@code Core.rotate} writes it into the output buffer.
 */
final class OpenCvJavaCameraPath {
  private final OpenCvJavaPipelines pipelines = new OpenCvJavaPipelines();
  private final Mat y;
  private final Mat vu;
  private final Mat bgr = new Mat();
  private final Mat rgba = new Mat();
  private final Mat out;
  private final ByteBuffer outBuffer;
  private final int rotateCode;

  /** Output rotated by 0, 90, 180 or 270 degrees clockwise, rows {@code outRowStride} apart. */
  OpenCvJavaCameraPath(CameraFrame frame, ByteBuffer out, int outRowStride, int degrees) {
    y = new Mat(frame.height, frame.width, CvType.CV_8UC1, frame.y, frame.rowStride);
    // NV21 order: the V buffer starts one byte before U, so it sees V, U pairs.
    vu = new Mat(frame.height / 2, frame.width / 2, CvType.CV_8UC2, frame.v, frame.rowStride);
    boolean sideways = degrees == 90 || degrees == 270;
    int outRows = sideways ? frame.width : frame.height;
    int outCols = sideways ? frame.height : frame.width;
    this.out = new Mat(outRows, outCols, CvType.CV_8UC4, out, outRowStride);
    outBuffer = out;
    rotateCode = rotateCode(degrees);
  }

  /** OpenCV's code for a clockwise turn, or -1 for none. */
  private static int rotateCode(int degrees) {
    switch (degrees) {
      case 90:
        return Core.ROTATE_90_CLOCKWISE;
      case 180:
        return Core.ROTATE_180;
      case 270:
        return Core.ROTATE_90_COUNTERCLOCKWISE;
      default:
        return -1;
    }
  }

  /** One frame: feature type 0, 1 or 2, or -1 for none. Returns the native calls it made. */
  int run(int featureType) {
    pipelines.nativeCalls = 0;
    Imgproc.cvtColorTwoPlane(y, vu, bgr, Imgproc.COLOR_YUV2BGR_NV21);
    if (featureType == 0) {
      // The screen shows the colour image only, so the edge map need not go back into the grey.
      pipelines.edgeColour(y, bgr);
    } else if (featureType >= 0) {
      pipelines.run(featureType, y, bgr);
    }
    if (rotateCode < 0) {
      Imgproc.cvtColor(bgr, out, Imgproc.COLOR_BGR2RGBA);
      return pipelines.nativeCalls + 2;
    }
    Imgproc.cvtColor(bgr, rgba, Imgproc.COLOR_BGR2RGBA);
    Core.rotate(rgba, out, rotateCode);
    return pipelines.nativeCalls + 3;
  }

  /** The buffer the output goes to. */
  ByteBuffer out() {
    return outBuffer;
  }

  void release() {
    y.release();
    vu.release();
    bgr.release();
    rgba.release();
    out.release();
  }
}
