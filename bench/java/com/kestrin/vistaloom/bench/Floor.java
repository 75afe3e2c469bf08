package com.kestrin.vistaloom.bench;

import com.kestrin.vistaloom.demo.CameraFrame;

/**
 * The floor row of the whole-frame benchmark: a memcpy of the bytes a frame brings in (its NV21
 * samples) and sends out (its RGBA image), and beside it the library's own work in a frame without
 * processing, the intake's packing plus {@code readRgba} at 90°, as a multiple of that copy.
 * OpenCV's NV21 to BGR conversion, the rest of such a frame, has a column of its own. Timed in
 * native code ({@code BenchNative.frameFloor}), on OpenCV's current thread count.
 */
final class Floor {
  private Floor() {}

  static void run(boolean quick, CameraFrame camera, String name, int threads, Report report) {
    double[] parts = BenchNative.frameFloor(camera.y, camera.u, camera.v, camera.width,
        camera.height, camera.rowStride, CameraFrame.PIXEL_STRIDE, quick ? 3 : 400);
    double copyIn = parts[0];
    double copyOut = parts[1];
    double packing = parts[2];
    double conversion = parts[3];
    double turn = parts[4];
    double floor = copyIn + copyOut;
    report.say("  floor    %-14s memcpy in + out %.3f ms (%.3f + %.3f)  library's own: packing "
            + "%.3f + readRgba 90 %.3f = %.3f ms, %.2f x the memcpy  OpenCV NV21 to BGR %.3f ms",
        name, floor / 1e6, copyIn / 1e6, copyOut / 1e6, packing / 1e6, turn / 1e6,
        (packing + turn) / 1e6, (packing + turn) / floor, conversion / 1e6);
    report.record("floor", name, threads, copyIn, copyOut, packing, conversion, turn);
  }
}
