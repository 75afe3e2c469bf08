package android.graphics;

/** Compile-time stand-in for Android's rectangle, with the real members the examples use. */
public final class Rect {
  public int left;
  public int top;
  public int right;
  public int bottom;

  public final int width() {
    return right - left;
  }

  public final int height() {
    return bottom - top;
  }
}
