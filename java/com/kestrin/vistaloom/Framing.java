package com.kestrin.vistaloom;

import com.kestrin.vistaloom.jni.vistaloomJNI;
import org.jetbrains.annotations.NotNull;
import org.jetbrains.annotations.Nullable;

/**
 * How a frame is shown: a region of the stored frame (a camera image's crop rectangle), turned
 * clockwise by the rotation the camera reports, then mirrored left to right for a front camera's
 * preview. The <em>shown picture</em> is that region, turned, mirrored.
 *
 * <p>{@link Processor#findLines(int, ImagePool, Framing, LineOptions, java.nio.IntBuffer)
 * findLines} and {@link Processor#findCircles(int, ImagePool, Framing, CircleOptions,
 * java.nio.FloatBuffer) findCircles} search the region alone and give their results in the shown
 * picture's pixels, and {@link ImagePool#readRgba(int, java.nio.ByteBuffer, int, Framing)
 * readRgba} writes exactly that picture. With CameraX, an unmirrored framing of the image's crop
 * rectangle and rotation is the source space of an {@code ImageProxyTransformFactory} with {@code
 * setUsingCropRect(true)} and {@code setUsingRotationDegrees(true)}, so results go to a {@code
 * CoordinateTransform} to {@code previewView.getOutputTransform()} unchanged; that transform adds
 * a front camera's mirror itself. Mirror the framing where the app shows the picture itself, as a
 * bitmap from {@code readRgba} or through its own mapping:
 *
 * <pre>{@code
 * Rect crop = image.getCropRect();
 * Framing framing = Framing.of(crop.left, crop.top, crop.width(), crop.height(),
 *     image.getImageInfo().getRotationDegrees(), frontCamera);
 * }</pre>
 *
 * <p>Immutable. The crop may have any position and size, odd ones included; whether it lies inside
 * the frame is checked when it is used, against that frame.
 */
public final class Framing {
  /** The whole frame, unturned and unmirrored: the framing of every call without one. */
  public static final @NotNull Framing WHOLE_FRAME = new Framing(0, 0, 0, 0, 0, false);

  // The whole frame at each rotation, so that the calls without a framing allocate none.
  private static final Framing[] WHOLE_TURNED = {WHOLE_FRAME, new Framing(0, 0, 0, 0, 90, false),
      new Framing(0, 0, 0, 0, 180, false), new Framing(0, 0, 0, 0, 270, false)};

  // All four 0 stand for the whole frame.
  private final int cropX;
  private final int cropY;
  private final int cropWidth;
  private final int cropHeight;
  private final int rotationDegrees;
  private final boolean mirrored;

  private Framing(
      int cropX, int cropY, int cropWidth, int cropHeight, int rotationDegrees, boolean mirrored) {
    this.cropX = cropX;
    this.cropY = cropY;
    this.cropWidth = cropWidth;
    this.cropHeight = cropHeight;
    this.rotationDegrees = rotationDegrees;
    this.mirrored = mirrored;
  }

  /**
   * The region {@code cropX, cropY, cropWidth, cropHeight} of the frame (in its own pixels, as
   * {@code getCropRect()} gives them: {@code left, top, width(), height()}), turned clockwise by
   * {@code rotationDegrees}, then mirrored left to right if {@code mirrored}.
   *
   * @throws IllegalArgumentException if {@code rotationDegrees} is not 0, 90, 180 or 270, the
   *     position is negative or the size is below 1
   */
  public static @NotNull Framing of(
      int cropX, int cropY, int cropWidth, int cropHeight, int rotationDegrees, boolean mirrored) {
    return checked(true, cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
  }

  /**
   * The whole frame turned clockwise by {@code rotationDegrees}, unmirrored.
   *
   * @throws IllegalArgumentException if {@code rotationDegrees} is not 0, 90, 180 or 270
   */
  public static @NotNull Framing rotated(int rotationDegrees) {
    if (rotationDegrees % 90 == 0 && rotationDegrees >= 0 && rotationDegrees < 360) {
      return WHOLE_TURNED[rotationDegrees / 90];
    }
    return checked(false, 0, 0, 0, 0, rotationDegrees, false);
  }

  /** This framing with the crop {@code cropX, cropY, cropWidth, cropHeight} instead. */
  public @NotNull Framing withCrop(int cropX, int cropY, int cropWidth, int cropHeight) {
    return of(cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
  }

  /** This framing showing the whole frame instead of a crop. */
  public @NotNull Framing withWholeFrame() {
    return new Framing(0, 0, 0, 0, rotationDegrees, mirrored);
  }

  /** This framing turned by {@code rotationDegrees} instead. */
  public @NotNull Framing withRotation(int rotationDegrees) {
    return checked(hasCrop(), cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
  }

  /** This framing mirrored, or not. */
  public @NotNull Framing withMirror(boolean mirrored) {
    return new Framing(cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
  }

  /** Whether a crop is set; without one the whole frame is shown. */
  public boolean hasCrop() {
    return cropWidth != 0;
  }

  public int cropX() {
    return cropX;
  }

  public int cropY() {
    return cropY;
  }

  /** The crop's width, or 0 without a crop. */
  public int cropWidth() {
    return cropWidth;
  }

  /** The crop's height, or 0 without a crop. */
  public int cropHeight() {
    return cropHeight;
  }

  public int rotationDegrees() {
    return rotationDegrees;
  }

  public boolean isMirrored() {
    return mirrored;
  }

  /**
   * The shown picture's width for a frame of the given size: the region's, or its height turned.
   */
  public int shownWidth(int frameWidth, int frameHeight) {
    return sideways() ? regionHeight(frameHeight) : regionWidth(frameWidth);
  }

  /** The shown picture's height for a frame of the given size. */
  public int shownHeight(int frameWidth, int frameHeight) {
    return sideways() ? regionWidth(frameWidth) : regionHeight(frameHeight);
  }

  @Override
  public boolean equals(@Nullable Object other) {
    if (!(other instanceof Framing)) {
      return false;
    }
    Framing that = (Framing) other;
    return cropX == that.cropX && cropY == that.cropY && cropWidth == that.cropWidth
        && cropHeight == that.cropHeight && rotationDegrees == that.rotationDegrees
        && mirrored == that.mirrored;
  }

  @Override
  public int hashCode() {
    int hash = cropX;
    hash = 31 * hash + cropY;
    hash = 31 * hash + cropWidth;
    hash = 31 * hash + cropHeight;
    hash = 31 * hash + rotationDegrees;
    return 31 * hash + (mirrored ? 1 : 0);
  }

  @Override
  public @NotNull String toString() {
    String region = hasCrop()
        ? "crop (" + cropX + ", " + cropY + ") " + cropWidth + "x" + cropHeight
        : "whole frame";
    return "Framing{" + region + ", turned " + rotationDegrees + "°"
        + (mirrored ? ", mirrored" : "") + "}";
  }

  private boolean sideways() {
    return rotationDegrees % 180 != 0;
  }

  private int regionWidth(int frameWidth) {
    return hasCrop() ? cropWidth : frameWidth;
  }

  private int regionHeight(int frameHeight) {
    return hasCrop() ? cropHeight : frameHeight;
  }

  /**
   * A framing whose parts the native rule has checked. In the raw calls a crop of all zeros stands
   * for the whole frame; {@code cropped} says a crop was given, which must then be one.
   */
  private static Framing checked(boolean cropped, int cropX, int cropY, int cropWidth,
      int cropHeight, int rotationDegrees, boolean mirrored) {
    // Before the native class is touched: see NativeLibraries for why.
    NativeLibraries.load();
    vistaloomJNI.checkFraming(
        cropped, cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
    return new Framing(cropX, cropY, cropWidth, cropHeight, rotationDegrees, mirrored);
  }
}
