package com.kestrin.vistaloom.demo;

import com.kestrin.vistaloom.ImagePool;
import com.kestrin.vistaloom.YuvRange;
import java.nio.ByteBuffer;

/**
 * A frame laid out as Camera2 and CameraX hand out {@code YUV_420_888} on most phones: a Y plane
 * with padded rows, and the chroma interleaved in NV21 order (V, U, V, U ...) in one block of
 * memory, which the U and V planes see as two direct buffers one byte apart with a pixel stride
 * of 2. As on a device, each plane's buffer ends at its last sample, not at the end of its last
 * padded row. The benchmarks use it too.
 */
public final class CameraFrame {
  public static final int PIXEL_STRIDE = 2;

  public final int width;
  public final int height;
  public final int rowStride;
  public final ByteBuffer y;
  public final ByteBuffer u;
  public final ByteBuffer v;

  /** The NV21 frame's samples in camera layout, every row {@code rowStride} bytes apart. */
  public CameraFrame(byte[] nv21, int width, int height, int rowStride) {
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

  /**
   * A row stride as a camera might pad rows of this width to: the next multiple of 64 bytes, and
   * 64 more when the width already is one, so that every frame has padding to skip.
   */
  public static int paddedStride(int width) {
    return (width + 64) & ~63;
  }

  /** Stores this frame in the pool under index, as an app hands over an ImageProxy's planes. */
  public void addTo(ImagePool pool, int index) {
    addTo(pool, index, YuvRange.FULL);
  }

  /** The same, with the samples taken as the given range. */
  public void addTo(ImagePool pool, int index, YuvRange range) {
    pool.addYuv420Frame(index, width, height, y, rowStride, u, v, rowStride, PIXEL_STRIDE, range);
  }
}
