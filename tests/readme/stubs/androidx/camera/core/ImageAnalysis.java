package androidx.camera.core;

import java.util.concurrent.Executor;

/** Stand-in for CameraX's use case: the analyzer, how it is set and cleared, the output formats. */
public final class ImageAnalysis {
  /** Images of three planes, ImageFormat.YUV_420_888: the default. */
  public static final int OUTPUT_IMAGE_FORMAT_YUV_420_888 = 1;
  /** Images of one plane, PixelFormat.RGBA_8888: R, G, B, A bytes, pixel stride 4. */
  public static final int OUTPUT_IMAGE_FORMAT_RGBA_8888 = 2;

  private ImageAnalysis() {}

  /** Receives each camera frame on the analysis executor. */
  public interface Analyzer {
    void analyze(ImageProxy image);
  }

  public void setAnalyzer(Executor executor, Analyzer analyzer) {
    throw new UnsupportedOperationException("stand-in");
  }

  public void clearAnalyzer() {
    throw new UnsupportedOperationException("stand-in");
  }
}
