package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.ImagePool;
import java.awt.image.BufferedImage;
import java.nio.ByteBuffer;

/**
 * What a camera app's preview shows: one direct RGBA buffer, made once, that every frame is read
 * into, turned by the camera's rotation, as it would then go into a Bitmap.
 */
final class Screen {
  private final int width;
  private final int height;
  private final int rotation;
  private final ByteBuffer rgba;

  /** For frames of the given size, turned clockwise by rotation degrees. */
  Screen(int frameWidth, int frameHeight, int rotation) {
    boolean sideways = rotation == 90 || rotation == 270;
    this.width = sideways ? frameHeight : frameWidth;
    this.height = sideways ? frameWidth : frameHeight;
    this.rotation = rotation;
    this.rgba = ByteBuffer.allocateDirect(4 * width * height);
  }

  /** Reads the frame's colour image into the buffer. */
  void read(ImagePool pool, int index) {
    if (!pool.readRgba(index, rgba, 4 * width, rotation)) {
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
