package android.graphics;

import java.nio.Buffer;

/**
 * Compile-time stand-in for Android's class, with the real signatures of the members the
 * documentation's examples use. Never shipped and never run.
 */
public final class Bitmap {
  /** The pixel formats; the examples use ARGB_8888, whose bytes in memory are R, G, B, A. */
  public enum Config { ALPHA_8, RGB_565, ARGB_4444, ARGB_8888 }

  private Bitmap() {}

  public static Bitmap createBitmap(int width, int height, Config config) {
    throw new UnsupportedOperationException("stand-in");
  }

  public int getWidth() {
    throw new UnsupportedOperationException("stand-in");
  }

  public int getHeight() {
    throw new UnsupportedOperationException("stand-in");
  }

  public int getRowBytes() {
    throw new UnsupportedOperationException("stand-in");
  }

  public int getByteCount() {
    throw new UnsupportedOperationException("stand-in");
  }

  public void copyPixelsFromBuffer(Buffer src) {
    throw new UnsupportedOperationException("stand-in");
  }

  public void copyPixelsToBuffer(Buffer dst) {
    throw new UnsupportedOperationException("stand-in");
  }
}
