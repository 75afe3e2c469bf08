package android.media;

import android.graphics.Rect;
import java.nio.ByteBuffer;

/**
 * Compile-time stand-in for Android's camera image, as an ImageReader delivers it, with the real
 * signatures of the members the examples use.
 */
public abstract class Image implements AutoCloseable {
  protected Image() {}

  /** ImageFormat.YUV_420_888 for a camera's ImageReader of that format. */
  public abstract int getFormat();

  public abstract int getWidth();

  public abstract int getHeight();

  /** The part of the image to show, in its own pixels; the whole image unless one was set. */
  public Rect getCropRect() {
    throw new UnsupportedOperationException("stand-in");
  }

  /** When the camera took the image, in nanoseconds. */
  public abstract long getTimestamp();

  public abstract Plane[] getPlanes();

  @Override public abstract void close();

  /** One plane of a YUV_420_888 image: Y, then U, then V. */
  public abstract static class Plane {
    protected Plane() {}

    public abstract int getRowStride();

    public abstract int getPixelStride();

    public abstract ByteBuffer getBuffer();
  }
}
