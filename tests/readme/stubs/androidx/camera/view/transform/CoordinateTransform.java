package androidx.camera.view.transform;

import android.graphics.Matrix;

/**
 * Stand-in for CameraX's map between two outputs of one view port: a point of the source's
 * output goes to the point of the target's output that shows the same part of the scene.
 */
public final class CoordinateTransform {
  private final Matrix map = new Matrix();

  public CoordinateTransform(OutputTransform source, OutputTransform target) {
    Matrix fromViewPort = new Matrix();
    if (!target.toViewPort().invert(fromViewPort)) {
      throw new IllegalArgumentException("the target's transform cannot be inverted");
    }
    map.setConcat(fromViewPort, source.toViewPort());
  }

  /** Maps every x, y pair of the array in place. */
  public void mapPoints(float[] points) {
    map.mapPoints(points);
  }

  /** Copies the map into outMatrix, for mapping with a Matrix (radii with mapRadius, say). */
  public void transform(Matrix outMatrix) {
    outMatrix.set(map);
  }
}
