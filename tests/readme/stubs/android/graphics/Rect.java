package android.graphics;

/** Stand-in for Android's integer rectangle: its public fields, constructors and sizes. */
public final class Rect {
  public int left;
  public int top;
  public int right;
  public int bottom;

  /** An empty rectangle, all four sides 0. */
  public Rect() {}

  public Rect(int left, int top, int right, int bottom) {
    this.left = left;
    this.top = top;
    this.right = right;
    this.bottom = bottom;
  }

  public final int width() {
    return right - left;
  }

  public final int height() {
    return bottom - top;
  }
}
