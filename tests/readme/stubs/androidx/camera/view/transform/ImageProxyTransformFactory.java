package androidx.camera.view.transform;

import androidx.camera.core.ImageProxy;

/**
 * Compile-time stand-in for CameraX's factory of an analysis image's transform, with the real
 * signatures the examples use.
 */
public final class ImageProxyTransformFactory {
  public ImageProxyTransformFactory() {}

  public void setUsingCropRect(boolean usingCropRect) {
    throw new UnsupportedOperationException("stand-in");
  }

  public void setUsingRotationDegrees(boolean usingRotationDegrees) {
    throw new UnsupportedOperationException("stand-in");
  }

  public OutputTransform getOutputTransform(ImageProxy imageProxy) {
    throw new UnsupportedOperationException("stand-in");
  }
}
