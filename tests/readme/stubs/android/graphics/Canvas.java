package android.graphics;

/** Compile-time stand-in for Android's canvas, with the real signature of what the examples use. */
public class Canvas {
  /** Draws count / 4 lines, each from four values x0, y0, x1, y1 of pts starting at offset. */
  public void drawLines(float[] pts, int offset, int count, Paint paint) {
    throw new UnsupportedOperationException("stand-in");
  }
}
