package android.graphics;

/**
 * Stand-in for Android's canvas. Drawing does nothing here; a test that wants to see what a view
 * draws passes a subclass to View.draw that keeps the calls.
 */
public class Canvas {
  public Canvas() {}

  /** Draws count / 4 lines, each from four values x0, y0, x1, y1 of pts starting at offset. */
  public void drawLines(float[] pts, int offset, int count, Paint paint) {}

  /** Draws a circle of the given radius about (cx, cy). */
  public void drawCircle(float cx, float cy, float radius, Paint paint) {}
}
