package androidx.camera.core;

import android.graphics.Rect;
import java.nio.ByteBuffer;

/**
 * Compile-time stand-in for CameraX's image, with the real signatures of the members the
 * examples use; android.media.Image has the same ones.
 */
public interface ImageProxy extends AutoCloseable {
  @Override void close();

  int getWidth();

  int getHeight();

  PlaneProxy[] getPlanes();

  ImageInfo getImageInfo();

  /**
   * The part of the image to show, in its own pixels: with a shared ViewPort, what the preview
   * shows.
   */
  Rect getCropRect();

  /** One plane of a YUV_420_888 image: Y, then U, then V. */
  interface PlaneProxy {
    int getRowStride();

    int getPixelStride();

    ByteBuffer getBuffer();
  }
}
