/*
 * Packs planes that lie in memory into one NV21 matrix, using raw pointers and memcpy. checkYuv420
 * has to run before packNV21, which tests the destination's shape but not the planes it reads. The
 * Y samples are written first, then the chroma takes the first route that fits: row copies, pair
 * swaps, a planar loop, or a sample-by-sample interleave for other strides. nv21Planes describes
 * bytes that are already NV21 as three planes, without copying them.
 */
#include "nv21_packing.h"

#include <cstring>

#include "frame_checks.h"

namespace vistaloom {

namespace {

void copyRows(const Plane& plane, int rows, int row_bytes, std::uint8_t* dst,
              std::size_t dst_step) {
  const auto bytes = static_cast<std::size_t>(row_bytes);
  const auto stride = static_cast<std::size_t>(plane.row_stride);
  // One memcpy is right only if neither side has padding; otherwise it would carry padding into
  // dst or close up gaps that dst should keep.
  if (stride == bytes && dst_step == bytes) {
    std::memcpy(dst, plane.data, bytes * static_cast<std::size_t>(rows));
    return;
  }
  for (int r = 0; r < rows; ++r) {
    std::memcpy(dst + static_cast<std::size_t>(r) * dst_step,
                plane.data + static_cast<std::size_t>(r) * stride, bytes);
  }
}

// One row of samples from each plane into alternating bytes, the first plane's first.
void interleave(const Plane& first, const Plane& second, int row, int samples, std::uint8_t* dst) {
  const std::uint8_t* a = first.data + static_cast<std::size_t>(row) * first.row_stride;
  const std::uint8_t* b = second.data + static_cast<std::size_t>(row) * second.row_stride;
  const auto a_step = static_cast<std::size_t>(first.pixel_stride);
  const auto b_step = static_cast<std::size_t>(second.pixel_stride);
  for (int k = 0; k < samples; ++k) {
    dst[2 * k] = a[static_cast<std::size_t>(k) * a_step];
    dst[2 * k + 1] = b[static_cast<std::size_t>(k) * b_step];
  }
}

// NV12 order (U, V) turned into NV21 order (V, U) in one pass over the shared bytes.
void swapPairs(const std::uint8_t* src, int samples, std::uint8_t* dst) {
  for (int k = 0; k < samples; ++k) {
    // src and dst must not be the same bytes: this write would destroy the U sample that the next
    // line reads.
    dst[2 * k] = src[2 * k + 1];
    dst[2 * k + 1] = src[2 * k];
  }
}

}  // namespace

void checkYuv420(const Yuv420Planes& planes, int width, int height) {
  checkPlane(planes.y, height, width, 1);
  // Chroma is halved both ways, so a 640x480 frame needs 320x240 samples in each of these planes.
  checkPlane(planes.u, height / 2, width / 2, 1);
  checkPlane(planes.v, height / 2, width / 2, 1);
}

Yuv420Planes nv21Planes(const std::uint8_t* data, std::size_t size, int width, int height) {
  const std::size_t y_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  Yuv420Planes planes;
  planes.y = Plane{data, y_bytes, width, 1, "nv21", "row stride", "pixel stride"};
  // For 640x480 in 460800 bytes, Y gets 307200, V the remaining 153600, and U, one byte later,
  // 153599. The subtraction is unsigned, so size must exceed y_bytes. The planes point into data,
  // which must outlive them.
  planes.v = Plane{data + y_bytes, size - y_bytes, width, 2, "nv21", "row stride", "pixel stride"};
  planes.u = planes.v;
  planes.u.data += 1;
  planes.u.size -= 1;
  return planes;
}

void packNV21(const Yuv420Planes& planes, int width, int height, cv::Mat& nv21) {
  // Chroma rows are addressed below as multiples of width from nv21.ptr(height), which holds only
  // for a matrix without row padding. A height of 480 asks for 480 / 2 * 3 = 720 rows.
  CV_Assert(nv21.type() == CV_8UC1 && nv21.isContinuous() && nv21.cols == width &&
            nv21.rows == height / 2 * 3);
  const auto row = static_cast<std::size_t>(width);
  if (planes.y.pixel_stride == 1) {
    copyRows(planes.y, height, width, nv21.data, row);
  } else {
    for (int r = 0; r < height; ++r) {
      // Rows start by the plane's own row stride, padding included; with pixel stride 2 the
      // samples come from bytes 0, 2, 4 and so on.
      const std::uint8_t* src = planes.y.data + static_cast<std::size_t>(r) * planes.y.row_stride;
      std::uint8_t* dst = nv21.ptr(r);
      for (int x = 0; x < width; ++x)
        dst[x] = src[static_cast<std::size_t>(x) * planes.y.pixel_stride];
    }
  }

  const Plane& u = planes.u;
  const Plane& v = planes.v;
  const int rows = height / 2;
  const int samples = width / 2;
  std::uint8_t* chroma = nv21.ptr(height);
  // Matching strides make the one-byte offset between the first samples hold for the later rows
  // too, so testing the two data pointers once is enough.
  const bool same_strides = u.row_stride == v.row_stride && u.pixel_stride == v.pixel_stride;
  if (same_strides && u.pixel_stride == 2 && u.data == v.data + 1) {
    // Already NV21: each row is width bytes from the first V sample to the last U sample, all of
    // which lie inside the two checked planes.
    copyRows(v, rows, width, chroma, row);
    return;
  }
  if (same_strides && u.pixel_stride == 2 && v.data == u.data + 1) {
    for (int r = 0; r < rows; ++r) {
      // Starting at U, each row's 2 * samples bytes end on V's last sample, which lies in the
      // checked V plane.
      swapPairs(u.data + static_cast<std::size_t>(r) * u.row_stride, samples, chroma + r * row);
    }
    return;
  }
  if (u.pixel_stride == 1 && v.pixel_stride == 1) {
    // Planar: unit steps, which the compiler turns into vector shuffles.
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* vs = v.data + static_cast<std::size_t>(r) * v.row_stride;
      const std::uint8_t* us = u.data + static_cast<std::size_t>(r) * u.row_stride;
      std::uint8_t* dst = chroma + r * row;
      for (int k = 0; k < samples; ++k) {
        dst[2 * k] = vs[k];
        dst[2 * k + 1] = us[k];
      }
    }
    return;
  }
  // Reached with mixed or wider pixel strides, and with stride 2 when the chroma planes are not
  // one byte apart or their row strides differ.
  for (int r = 0; r < rows; ++r) {
    interleave(v, u, r, samples, chroma + r * row);
  }
}

}  // namespace vistaloom
