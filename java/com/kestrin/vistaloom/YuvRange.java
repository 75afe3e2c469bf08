package com.kestrin.vistaloom;

/**
 * What a YUV frame's samples mean, which decides the colours the pool gives it; the grey image is
 * the Y plane either way.
 *
 * <p>Camera frames are {@link #FULL} range, BT.601 as JPEG (JFIF) defines it: Y, U and V each from
 * 0 to 255. That is how CameraX converts an analysis frame to RGBA and how the platform encodes
 * NV21 to JPEG, so it is the default of every YUV intake. Video decoders give {@link #STUDIO}
 * range: Y from 16 to 235 and chroma from 16 to 240, with black at Y 16.
 */
public enum YuvRange {
  /** Y, U and V from 0 to 255: camera frames. */
  FULL,
  /** Y from 16 to 235, U and V from 16 to 240: decoded video. */
  STUDIO
}
