package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.Framing;
import com.kestrin.vistaloom.ImagePool;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;

/**
 * What a camera app's preview shows: one direct RGBA buffer, made once, that every frame is read
 * into as the framing shows it (its crop, turned by the camera's rotation, mirrored for a front
 * camera), as it would then go into a Bitmap.
 */
final class Screen {
  private final int width;
  private final int height;
  private final Framing framing;
  private final ByteBuffer rgba;

  /** For frames of the given size, shown as the framing says. */
  Screen(int frameWidth, int frameHeight, Framing framing) {
    this.width = framing.shownWidth(frameWidth, frameHeight);
    this.height = framing.shownHeight(frameWidth, frameHeight);
    this.framing = framing;
    // A crop larger than the frame cannot lie inside it, and the first read says so in the
    // library's words; no buffer is made for it, whose size might not even be an int.
    boolean fits = !framing.hasCrop()
        || (framing.cropWidth() <= frameWidth && framing.cropHeight() <= frameHeight);
    this.rgba = ByteBuffer.allocateDirect(fits ? 4 * width * height : 0);
  }

  /** The shown picture's size. */
  int width() {
    return width;
  }

  int height() {
    return height;
  }

  /**
   * Reads the frame's colour image into the buffer.
   *
   * @throws IllegalArgumentException with the library's message if the crop does not lie inside
   *     the frame
   */
  void read(ImagePool pool, int index) {
    if (!pool.readRgba(index, rgba, 4 * width, framing)) {
      throw new IllegalStateException("no frame under index " + index);
    }
  }

  /** The frame's colour image as it shows on the screen. */
  BufferedImage show(ImagePool pool, int index) {
    read(pool, index);
    return picture();
  }

  /** What the buffer holds now, as a picture. */
  BufferedImage picture() {
    return Frames.fromRgba(rgba, width, height, 4 * width);
  }
}
