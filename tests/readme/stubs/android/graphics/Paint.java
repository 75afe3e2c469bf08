package android.graphics;

/** Stand-in for Android's paint: it keeps what it is given, as the real one does. */
public class Paint {
  public static final int ANTI_ALIAS_FLAG = 1;

  /** How shapes are drawn: filled, as outlines (the stroke) or both. */
  public enum Style { FILL, STROKE, FILL_AND_STROKE }

  private int flags;
  private int color = 0xFF000000;
  private float strokeWidth;
  private Style style = Style.FILL;

  public Paint() {}

  public Paint(int flags) {
    this.flags = flags;
  }

  public int getFlags() {
    return flags;
  }

  public int getColor() {
    return color;
  }

  public void setColor(int color) {
    this.color = color;
  }

  public float getStrokeWidth() {
    return strokeWidth;
  }

  public void setStrokeWidth(float width) {
    strokeWidth = width;
  }

  public Style getStyle() {
    return style;
  }

  public void setStyle(Style style) {
    this.style = style;
  }
}
