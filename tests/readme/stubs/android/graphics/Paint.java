package android.graphics;

/** Compile-time stand-in for Android's paint, with the real signatures of what the examples use. */
public class Paint {
  public void setColor(int color) {
    throw new UnsupportedOperationException("stand-in");
  }

  public void setStrokeWidth(float width) {
    throw new UnsupportedOperationException("stand-in");
  }
}
