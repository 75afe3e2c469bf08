package androidx.camera.view.transform;

import android.graphics.Matrix;
import android.graphics.Rect;
import androidx.camera.core.ImageProxy;

/**
 * Stand-in for CameraX's factory of an analysis image's transform, computing what its
 * documentation describes as read here. The transform's source space, the coordinates an app
 * gives it, is:
 *
 * <ul>
 *   <li>by default, the whole buffer in its own pixels, as the sensor delivers it;
 *   <li>with setUsingCropRect(true), the crop rectangle alone, (0, 0) at its top left corner;
 *   <li>with setUsingRotationDegrees(true), that rectangle turned clockwise by the image's
 *       rotation degrees, (0, 0) at the turned rectangle's top left corner.
 * </ul>
 *
 * <p>Whatever the flags, the rectangle (the crop, or the whole buffer without setUsingCropRect)
 * is taken as what the view port shows, and the rotation turns it upright: without
 * setUsingCropRect an image with a smaller crop is mapped as if the whole buffer were shown.
 */
public final class ImageProxyTransformFactory {
  private boolean usingCropRect;
  private boolean usingRotationDegrees;

  public ImageProxyTransformFactory() {}

  public void setUsingCropRect(boolean usingCropRect) {
    this.usingCropRect = usingCropRect;
  }

  public boolean isUsingCropRect() {
    return usingCropRect;
  }

  public void setUsingRotationDegrees(boolean usingRotationDegrees) {
    this.usingRotationDegrees = usingRotationDegrees;
  }

  public boolean isUsingRotationDegrees() {
    return usingRotationDegrees;
  }

  /** The image's transform; reads its crop rectangle, so the image must still be open. */
  public OutputTransform getOutputTransform(ImageProxy imageProxy) {
    Rect source = usingCropRect ? imageProxy.getCropRect()
                                : new Rect(0, 0, imageProxy.getWidth(), imageProxy.getHeight());
    int degrees = imageProxy.getImageInfo().getRotationDegrees();
    float width = source.width();
    float height = source.height();
    Matrix toViewPort = new Matrix();
    if (usingRotationDegrees) {
      // Already upright: only the turned rectangle's size to scale away.
      boolean sideways = degrees % 180 != 0;
      toViewPort.setScale(1 / (sideways ? height : width), 1 / (sideways ? width : height));
      return new OutputTransform(toViewPort);
    }
    // Pixels of the rectangle into the unit square, then the square turned clockwise about its
    // centre.
    toViewPort.setScale(1 / width, 1 / height);
    Matrix turn = new Matrix();
    switch (degrees) {
      case 90:
        turn.setValues(new float[] {0, -1, 1, 1, 0, 0, 0, 0, 1});
        break;
      case 180:
        turn.setValues(new float[] {-1, 0, 1, 0, -1, 1, 0, 0, 1});
        break;
      case 270:
        turn.setValues(new float[] {0, 1, 0, -1, 0, 1, 0, 0, 1});
        break;
      default:
        break;
    }
    toViewPort.postConcat(turn);
    return new OutputTransform(toViewPort);
  }
}
