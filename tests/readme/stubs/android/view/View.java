package android.view;

/** Compile-time stand-in for Android's view, with the real signature of what the examples use. */
public class View {
  /** Runs the action on the main thread, the view's own. */
  public boolean post(Runnable action) {
    throw new UnsupportedOperationException("stand-in");
  }
}
