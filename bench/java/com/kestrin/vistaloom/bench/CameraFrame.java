package com.kestrin.vistaloom.bench;

import java.nio.ByteBuffer;

/**
 * A frame laid out as Camera2 and CameraX hand out {@code YUV_420_888} on most phones: a Y plane
 * with padded rows, and the chroma interleaved in NV21 order (V, U, V, U ...) in one block of
 * memory, which the U and V planes see as two direct buffers one byte apart with a pixel stride
 * of 2. As on a device, each plane's buffer ends at its last sample, not at the end of its last
 * padded row.
 */
final class CameraFrame {
  final int width;
  final int height;
  final int rowStride;
  final ByteBuffer y;
  final ByteBuffer u;
  final ByteBuffer v;

  static final int PIXEL_STRIDE = 2;

  /** The NV21 frame's samples in camera layout, every row {@code rowStride} bytes apart. */
  CameraFrame(byte[] nv21, int width, int height, int rowStride) {
    this.width = width;
    this.height = height;
    this.rowStride = rowStride;
    y = ByteBuffer.allocateDirect((height - 1) * rowStride + width);
    for (int row = 0; row < height; row++) {
      y.put(row * rowStride, nv21, row * width, width);
    }
    int chromaRows = height / 2;
    ByteBuffer chroma = ByteBuffer.allocateDirect((chromaRows - 1) * rowStride + width);
    for (int row = 0; row < chromaRows; row++) {
      chroma.put(row * rowStride, nv21, width * height + row * width, width);
    }
    int planeLength = (chromaRows - 1) * rowStride + (width / 2 - 1) * PIXEL_STRIDE + 1;
    v = chroma.slice(0, planeLength);
    u = chroma.slice(1, planeLength);
  }
}
