package androidx.camera.view.transform;

import android.graphics.Matrix;

/**
 * Stand-in for CameraX's description of how a use case's output shows the camera's picture; apps
 * never make one, they take it from ImageProxyTransformFactory or PreviewView.
 *
 * <p>What the stand-in keeps: the map from the output's own coordinates into the view port's
 * picture, the part of the scene the view port selects, upright as the display shows it and
 * unmirrored, scaled to the unit square. Two outputs bound with one view port share that picture,
 * which is how CoordinateTransform carries a point from one output to the other.
 */
public final class OutputTransform {
  private final Matrix toViewPort;

  /** CameraX's own, public but restricted to its library group, as in the real class. */
  public OutputTransform(Matrix toViewPort) {
    this.toViewPort = new Matrix(toViewPort);
  }

  Matrix toViewPort() {
    return new Matrix(toViewPort);
  }
}
