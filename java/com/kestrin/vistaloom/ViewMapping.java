package com.kestrin.vistaloom;

import java.util.Objects;
import org.jetbrains.annotations.NotNull;
import org.jetbrains.annotations.Nullable;

/**
 * How a view shows the shown picture ({@link Framing}): the uniform scale and the translation,
 * optionally mirrored, that put the picture's points where a view with one of {@code
 * PreviewView}'s scale types draws them. For apps that show the picture without CameraX's view
 * module: a Camera2 preview in a {@code TextureView} or {@code SurfaceView}, or a bitmap of {@link
 * ImagePool#readRgba(int, java.nio.ByteBuffer, int, Framing) readRgba} drawn in a view.
 *
 * <p>Both sides are continuous pixel coordinates: pixel (x, y) covers [x, x + 1) × [y, y + 1),
 * so the picture spans (0, 0) to ({@code pictureWidth}, {@code pictureHeight}), the view (0, 0)
 * to ({@code viewWidth}, {@code viewHeight}), and a pixel's centre lies at (x + 0.5, y + 0.5).
 * {@code findLines} and {@code findCircles} give positions of pixels (segments' ends, circles'
 * centres), so add 0.5 to each of their coordinates before mapping it; radii are lengths, which
 * {@link #scale()} converts as they are.
 *
 * <p>The map is {@code x' = sx * x + tx}, {@code y' = s * y + ty}, where {@code s} is the scale
 * and {@code sx} is {@code s}, or {@code -s} when mirrored. {@link #values(float[])} gives it in
 * the order of {@code android.graphics.Matrix#setValues}; {@link #mapPoints(float[], int, float[],
 * int, int) mapPoints} applies it without one.
 *
 * <p>Immutable and thread-safe. {@link #values(float[])}, {@code mapPoints} and {@code
 * unmapPoints} allocate nothing, so a mapping made when a size changes serves every frame. Java 8
 * compatible and free of Android classes.
 */
public final class ViewMapping {
  /**
   * Where the picture goes in the view, as {@code PreviewView.ScaleType} of the same name places
   * it. The FILL types scale the picture uniformly until it covers the whole view, and crop what
   * overflows; the FIT types scale it uniformly until all of it fits inside the view, and leave the
   * rest of the view empty. START puts the picture's top left corner on the view's, CENTER centres
   * it, END puts its bottom right corner on the view's.
   */
  public enum ScaleType {
    FILL_START(true, 0),
    FILL_CENTER(true, 0.5),
    FILL_END(true, 1),
    FIT_START(false, 0),
    FIT_CENTER(false, 0.5),
    FIT_END(false, 1);

    private final boolean fills;
    // How much of the room the picture leaves (or overflows by) lies before it, along either axis.
    private final double before;

    ScaleType(boolean fills, double before) {
      this.fills = fills;
      this.before = before;
    }
  }

  private static final int VALUES = 9;

  private final int pictureWidth;
  private final int pictureHeight;
  private final int viewWidth;
  private final int viewHeight;
  private final ScaleType scaleType;
  private final boolean mirrored;
  // The map, in double so that mapPoints loses nothing before its results become floats.
  private final double scale;
  private final double xScale;
  private final double xOffset;
  private final double yOffset;

  private ViewMapping(int pictureWidth, int pictureHeight, int viewWidth, int viewHeight,
      ScaleType scaleType, boolean mirrored) {
    this.pictureWidth = pictureWidth;
    this.pictureHeight = pictureHeight;
    this.viewWidth = viewWidth;
    this.viewHeight = viewHeight;
    this.scaleType = scaleType;
    this.mirrored = mirrored;
    double across = (double) viewWidth / pictureWidth;
    double down = (double) viewHeight / pictureHeight;
    scale = scaleType.fills ? Math.max(across, down) : Math.min(across, down);
    double left = scaleType.before * (viewWidth - scale * pictureWidth);
    yOffset = scaleType.before * (viewHeight - scale * pictureHeight);
    // Mirrored about the view's vertical centre line: x' = viewWidth - (scale * x + left).
    xScale = mirrored ? -scale : scale;
    xOffset = mirrored ? viewWidth - left : left;
  }

  /**
   * The mapping of a picture {@code pictureWidth} × {@code pictureHeight} onto a view {@code
   * viewWidth} × {@code viewHeight} with {@code scaleType}, then, if {@code mirrored}, flipped left
   * to right about the view's vertical centre line ({@code x' = viewWidth - x}), as a view turned
   * over with {@code setScaleX(-1)} shows its content. Mirror here, for a front camera's preview,
   * when the framing is unmirrored; a mirrored framing's picture is mirrored already. With the
   * CENTER types the picture is then mirrored where it stands; with START and END it moves to the
   * other side of the view as well.
   *
   * <p>The picture's size is the framing's shown size, {@link Framing#shownWidth(int, int)} and
   * {@link Framing#shownHeight(int, int)}; the view's is its laid out size, {@code getWidth()} and
   * {@code getHeight()}, which are 0 until it is laid out.
   *
   * @throws IllegalArgumentException if a width or height is below 1
   * @throws NullPointerException if {@code scaleType} is null
   */
  public static @NotNull ViewMapping of(int pictureWidth, int pictureHeight, int viewWidth,
      int viewHeight, @NotNull ScaleType scaleType, boolean mirrored) {
    checkSide("pictureWidth", pictureWidth);
    checkSide("pictureHeight", pictureHeight);
    checkSide("viewWidth", viewWidth);
    checkSide("viewHeight", viewHeight);
    Objects.requireNonNull(scaleType, "scaleType");
    return new ViewMapping(pictureWidth, pictureHeight, viewWidth, viewHeight, scaleType, mirrored);
  }

  public int pictureWidth() {
    return pictureWidth;
  }

  public int pictureHeight() {
    return pictureHeight;
  }

  public int viewWidth() {
    return viewWidth;
  }

  public int viewHeight() {
    return viewHeight;
  }

  public @NotNull ScaleType scaleType() {
    return scaleType;
  }

  public boolean isMirrored() {
    return mirrored;
  }

  /**
   * View pixels per picture pixel, along either axis and mirrored or not: a radius or any other
   * length on the picture times this is its length on the view.
   */
  public float scale() {
    return (float) scale;
  }

  /**
   * Writes the map into {@code dst[0]} to {@code dst[8]} in the order of {@code
   * android.graphics.Matrix#setValues}: MSCALE_X, MSKEW_X, MTRANS_X, MSKEW_Y, MSCALE_Y, MTRANS_Y,
   * MPERSP_0, MPERSP_1, MPERSP_2, that is {@code sx, 0, tx, 0, s, ty, 0, 0, 1}. Allocates nothing.
   *
   * @return {@code dst}
   * @throws IllegalArgumentException if {@code dst} holds fewer than 9 values
   * @throws NullPointerException if {@code dst} is null
   */
  public @NotNull float[] values(@NotNull float[] dst) {
    Objects.requireNonNull(dst, "dst");
    if (dst.length < VALUES) {
      throw new IllegalArgumentException(
          "dst must hold at least " + VALUES + " values, got " + dst.length);
    }
    dst[0] = (float) xScale;
    dst[1] = 0;
    dst[2] = (float) xOffset;
    dst[3] = 0;
    dst[4] = (float) scale;
    dst[5] = (float) yOffset;
    dst[6] = 0;
    dst[7] = 0;
    dst[8] = 1;
    return dst;
  }

  /** {@link #values(float[])} into a new array of 9. */
  public @NotNull float[] values() {
    return values(new float[VALUES]);
  }

  /**
   * Maps {@code pointCount} points, x and y pairs of the picture's continuous coordinates, from
   * {@code src[srcOffset]} on into view coordinates at {@code dst[dstOffset]} on. Note the order:
   * source first, as in {@code System.arraycopy}, unlike {@code Matrix#mapPoints(float[] dst, int,
   * float[] src, int, int)}. The two ranges may overlap, in the same array at any offsets.
   * Allocates nothing.
   *
   * @throws IllegalArgumentException if {@code pointCount} or an offset is negative, or either
   *     array holds fewer than its offset + 2 × {@code pointCount} values; nothing is written then
   * @throws NullPointerException if an array is null
   */
  public void mapPoints(
      @NotNull float[] src, int srcOffset, @NotNull float[] dst, int dstOffset, int pointCount) {
    checkPoints(src, srcOffset, dst, dstOffset, pointCount);
    transform(src, srcOffset, dst, dstOffset, pointCount, xScale, xOffset, scale, yOffset);
  }

  /**
   * Maps the points of {@code points}, x and y pairs of the picture's continuous coordinates, into
   * view coordinates where they are: all of the array, as {@code canvas.drawLines} takes it.
   *
   * @throws IllegalArgumentException if the array's length is odd
   * @throws NullPointerException if {@code points} is null
   */
  public void mapPoints(@NotNull float[] points) {
    mapPoints(points, 0, points, 0, pairsIn(points));
  }

  /**
   * The inverse of {@link #mapPoints(float[], int, float[], int, int) mapPoints}: {@code
   * pointCount} points of the view (a touch, say) from {@code src[srcOffset]} on, back into the
   * picture's continuous coordinates at {@code dst[dstOffset]} on, the same ranges allowed and
   * refused. A point of the view that a FILL type crops away, or a FIT type leaves empty, maps to
   * a point outside the picture. Pixel (x, y) of the picture is the whole part of the result.
   */
  public void unmapPoints(
      @NotNull float[] src, int srcOffset, @NotNull float[] dst, int dstOffset, int pointCount) {
    checkPoints(src, srcOffset, dst, dstOffset, pointCount);
    transform(src, srcOffset, dst, dstOffset, pointCount, 1 / xScale, -xOffset / xScale, 1 / scale,
        -yOffset / scale);
  }

  @Override
  public boolean equals(@Nullable Object other) {
    if (!(other instanceof ViewMapping)) {
      return false;
    }
    ViewMapping that = (ViewMapping) other;
    return pictureWidth == that.pictureWidth && pictureHeight == that.pictureHeight
        && viewWidth == that.viewWidth && viewHeight == that.viewHeight
        && scaleType == that.scaleType && mirrored == that.mirrored;
  }

  @Override
  public int hashCode() {
    int hash = pictureWidth;
    hash = 31 * hash + pictureHeight;
    hash = 31 * hash + viewWidth;
    hash = 31 * hash + viewHeight;
    hash = 31 * hash + scaleType.hashCode();
    return 31 * hash + (mirrored ? 1 : 0);
  }

  @Override
  public @NotNull String toString() {
    return "ViewMapping{picture " + pictureWidth + "x" + pictureHeight + " onto view " + viewWidth
        + "x" + viewHeight + ", " + scaleType + (mirrored ? ", mirrored" : "") + ", scale "
        + (float) scale + "}";
  }

  private static void transform(float[] src, int srcOffset, float[] dst, int dstOffset,
      int pointCount, double xScale, double xOffset, double yScale, double yOffset) {
    // Each point is read before it is written; walking backwards when the destination starts
    // later in the same array reads every point before any write can reach it.
    boolean backwards = src == dst && dstOffset > srcOffset;
    for (int n = 0; n < pointCount; n++) {
      int i = 2 * (backwards ? pointCount - 1 - n : n);
      double x = src[srcOffset + i];
      double y = src[srcOffset + i + 1];
      dst[dstOffset + i] = (float) (xScale * x + xOffset);
      dst[dstOffset + i + 1] = (float) (yScale * y + yOffset);
    }
  }

  private static void checkSide(String name, int value) {
    if (value < 1) {
      throw new IllegalArgumentException(name + " must be at least 1, got " + value);
    }
  }

  private static int pairsIn(float[] points) {
    Objects.requireNonNull(points, "points");
    if (points.length % 2 != 0) {
      throw new IllegalArgumentException(
          "points must hold x, y pairs, got an odd length " + points.length);
    }
    return points.length / 2;
  }

  private static void checkPoints(
      float[] src, int srcOffset, float[] dst, int dstOffset, int pointCount) {
    Objects.requireNonNull(src, "src");
    Objects.requireNonNull(dst, "dst");
    if (pointCount < 0) {
      throw new IllegalArgumentException("pointCount must be at least 0, got " + pointCount);
    }
    checkRange("src", src, "srcOffset", srcOffset, pointCount);
    checkRange("dst", dst, "dstOffset", dstOffset, pointCount);
  }

  private static void checkRange(
      String name, float[] array, String offsetName, int offset, int pointCount) {
    if (offset < 0) {
      throw new IllegalArgumentException(offsetName + " must be at least 0, got " + offset);
    }
    long end = offset + 2L * pointCount;
    if (end > array.length) {
      throw new IllegalArgumentException(name + " must hold " + offsetName + " + 2 * pointCount = "
          + offset + " + 2 * " + pointCount + " = " + end + " values, got " + array.length);
    }
  }
}
