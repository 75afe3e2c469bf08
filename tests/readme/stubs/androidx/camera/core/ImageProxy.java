package androidx.camera.core;

import android.graphics.Rect;
import java.nio.ByteBuffer;

/**
 * Stand-in for CameraX's image, with the real signatures of the members the examples use;
 * android.media.Image has the same ones. A closed image refuses every call but close().
 */
public interface ImageProxy extends AutoCloseable {
  @Override void close();

  /**
   * The part of the image to show, in its own pixels: with a shared ViewPort, what the preview
   * shows.
   */
  Rect getCropRect();

  void setCropRect(Rect rect);

  /**
   * ImageFormat.YUV_420_888 (three planes), or PixelFormat.RGBA_8888 (one plane of R, G, B, A
   * bytes, pixel stride 4) with ImageAnalysis.OUTPUT_IMAGE_FORMAT_RGBA_8888.
   */
  int getFormat();

  int getWidth();

  int getHeight();

  PlaneProxy[] getPlanes();

  ImageInfo getImageInfo();

  /** One plane: Y, U, V of a YUV_420_888 image, or the one plane of an RGBA_8888 one. */
  interface PlaneProxy {
    int getRowStride();

    int getPixelStride();

    ByteBuffer getBuffer();
  }
}
