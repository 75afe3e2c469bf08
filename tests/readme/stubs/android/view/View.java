package android.view;

import android.content.Context;
import android.graphics.Canvas;

/** Compile-time stand-in for Android's view, with the real signatures of what the examples use. */
public class View {
  public View(Context context) {}

  public final int getWidth() {
    throw new UnsupportedOperationException("stand-in");
  }

  public final int getHeight() {
    throw new UnsupportedOperationException("stand-in");
  }

  /** Asks the UI thread to draw the view again; may be called from any thread. */
  public void postInvalidate() {
    throw new UnsupportedOperationException("stand-in");
  }

  /** Runs the action on the main thread, the view's own. */
  public boolean post(Runnable action) {
    throw new UnsupportedOperationException("stand-in");
  }

  protected void onDraw(Canvas canvas) {}
}
