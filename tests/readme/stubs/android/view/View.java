package android.view;

import android.content.Context;
import android.graphics.Canvas;

/**
 * Stand-in for Android's view, with the real signatures of what the examples use. Its size is what
 * the last layout() gave it (0 before), draw() runs onDraw() at once, and postInvalidate() asks
 * for nothing: whoever drives the stand-in calls draw() itself, as the UI thread would.
 */
public class View {
  private int width;
  private int height;

  public View(Context context) {}

  /** Places the view at left, top, right, bottom within its parent; its size follows. */
  public void layout(int l, int t, int r, int b) {
    width = r - l;
    height = b - t;
  }

  public final int getWidth() {
    return width;
  }

  public final int getHeight() {
    return height;
  }

  /** Renders the view into the canvas: here its own onDraw() alone. */
  public void draw(Canvas canvas) {
    onDraw(canvas);
  }

  /** Asks the UI thread to draw the view again; may be called from any thread. */
  public void postInvalidate() {}

  /** Runs the action on the main thread, the view's own. */
  public boolean post(Runnable action) {
    throw new UnsupportedOperationException("stand-in");
  }

  protected void onDraw(Canvas canvas) {}
}
