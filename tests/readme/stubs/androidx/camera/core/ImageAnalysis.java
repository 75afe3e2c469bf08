package androidx.camera.core;

/** Compile-time stand-in for CameraX's use case: only the interface an app implements. */
public final class ImageAnalysis {
  private ImageAnalysis() {}

  /** Receives each camera frame on the analysis executor. */
  public interface Analyzer {
    void analyze(ImageProxy image);
  }
}
