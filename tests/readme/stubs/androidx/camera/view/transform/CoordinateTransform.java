package androidx.camera.view.transform;

/** Compile-time stand-in for CameraX's map between two outputs, with the real signatures. */
public final class CoordinateTransform {
  public CoordinateTransform(OutputTransform source, OutputTransform target) {
    throw new UnsupportedOperationException("stand-in");
  }

  /** Maps every x, y pair of the array in place. */
  public void mapPoints(float[] points) {
    throw new UnsupportedOperationException("stand-in");
  }
}
