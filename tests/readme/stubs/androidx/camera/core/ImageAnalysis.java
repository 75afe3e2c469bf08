package androidx.camera.core;

import java.util.concurrent.Executor;

/** Compile-time stand-in for CameraX's use case: the analyzer and how it is set and cleared. */
public final class ImageAnalysis {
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
