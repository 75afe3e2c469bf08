/*
 * Gathers a frame's Y, U and V samples into one matrix, choosing the cheapest route that the
 * strides and plane positions permit. packNV21 writes the Y rows, then sends the chroma down one
 * of three routes: plain row copies, a swap within pairs, or a general interleave of two planes.
 * Source bytes that need rearranging arrive in pieces that fit a Stage, while planes in memory are
 * read in place by the same loops. The assertion covers the destination matrix alone, so the
 * planes must have been checked before the call.
 */
#include "nv21_packing.h"

#include <algorithm>

#include "plane_reading.h"

namespace vistaloom {

namespace {

std::size_t rowStart(const Plane& plane, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(plane.row_stride);
}

void copyRows(const Plane& plane, int rows, int row_bytes, std::uint8_t* dst,
              std::size_t dst_step) {
  const auto bytes = static_cast<std::size_t>(row_bytes);
  // Rows that abut on both sides form one run: 1080 rows of 1920 bytes become a single copy of
  // 2073600 bytes.
  if (static_cast<std::size_t>(plane.row_stride) == bytes && dst_step == bytes) {
    copyBytes(plane, 0, bytes * static_cast<std::size_t>(rows), dst);
    return;
  }
  // Padding is left out, so the last row may end right after its samples, where a copy of a full
  // stride could run past the plane.
  for (int r = 0; r < rows; ++r) {
    copyBytes(plane, rowStart(plane, r), bytes, dst + static_cast<std::size_t>(r) * dst_step);
  }
}

// Samples [first, first + count) of a row, the first of them at `from`.
const std::uint8_t* samplesAt(const Plane& plane, int row, int first, int count, Stage& stage) {
  const auto step = static_cast<std::size_t>(plane.pixel_stride);
  const std::size_t from = rowStart(plane, row) + static_cast<std::size_t>(first) * step;
  // The span ends at the last sample's own byte: 4 samples 2 apart take 3 * 2 + 1 = 7 bytes, not
  // 8. The count must be at least 1, or the unsigned subtraction goes wrong.
  return bytesAt(plane, from, static_cast<std::size_t>(count - 1) * step + 1, stage);
}

// Calls piece(first, count) for consecutive pieces of `samples` samples, at most `most` each.
template <class Piece>
void inPieces(int samples, int most, Piece&& piece) {
  // 10 samples at most 4 at a time give (0, 4), (4, 4) and (8, 2). `most` must be positive for the
  // loop to advance.
  for (int first = 0; first < samples; first += most) piece(first, std::min(most, samples - first));
}

void packY(const Plane& y, int width, int height, std::uint8_t* dst) {
  if (y.pixel_stride == 1) {
    copyRows(y, height, width, dst, static_cast<std::size_t>(width));
    return;
  }
  Stage stage;
  const auto step = static_cast<std::size_t>(y.pixel_stride);
  for (int r = 0; r < height; ++r) {
    std::uint8_t* row = dst + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    inPieces(width, samplesPerPiece(y), [&](int first, int count) {
      const std::uint8_t* src = samplesAt(y, r, first, count, stage);
      for (int x = 0; x < count; ++x) row[first + x] = src[static_cast<std::size_t>(x) * step];
    });
  }
}

// NV12 order (U, V) turned into NV21 order (V, U) in one pass over the shared bytes.
void swapPairs(const Plane& u, int rows, int width, std::uint8_t* chroma) {
  Stage stage;
  // A pair is two bytes, so a stage of 16384 bytes holds 8192 pairs.
  const int most = static_cast<int>(kStageBytes / 2);
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* dst = chroma + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    inPieces(width / 2, most, [&](int first, int count) {
      // The row's read begins at u's first sample but ends on v's last one, a byte that v's check
      // covers and u's size need not.
      const std::uint8_t* src = bytesAt(u, rowStart(u, r) + 2 * static_cast<std::size_t>(first),
                                        2 * static_cast<std::size_t>(count), stage);
      std::uint8_t* out = dst + 2 * first;
      for (int k = 0; k < count; ++k) {
        out[2 * k] = src[2 * k + 1];
        out[2 * k + 1] = src[2 * k];
      }
    });
  }
}

// V and U samples of separate planes into alternating bytes, V first.
void interleave(const Plane& v, const Plane& u, int rows, int width, std::uint8_t* chroma) {
  // Both pointers are in use at once, so each plane needs its own stage; with a shared one,
  // fetching U would overwrite the V samples.
  Stage v_stage;
  Stage u_stage;
  const int samples = width / 2;
  // The wider pixel stride sets the piece: strides 1 and 2 allow 16384 and 8192 samples, so both
  // planes advance by 8192.
  const int most = std::min(samplesPerPiece(v), samplesPerPiece(u));
  const auto v_step = static_cast<std::size_t>(v.pixel_stride);
  const auto u_step = static_cast<std::size_t>(u.pixel_stride);
  const bool unit_steps = v_step == 1 && u_step == 1;
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* dst = chroma + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    inPieces(samples, most, [&](int first, int count) {
      const std::uint8_t* vs = samplesAt(v, r, first, count, v_stage);
      const std::uint8_t* us = samplesAt(u, r, first, count, u_stage);
      std::uint8_t* out = dst + 2 * first;
      if (unit_steps) {
        // Planar: unit steps, which the compiler turns into vector shuffles.
        for (int k = 0; k < count; ++k) {
          out[2 * k] = vs[k];
          out[2 * k + 1] = us[k];
        }
        return;
      }
      for (int k = 0; k < count; ++k) {
        out[2 * k] = vs[static_cast<std::size_t>(k) * v_step];
        out[2 * k + 1] = us[static_cast<std::size_t>(k) * u_step];
      }
    });
  }
}

}  // namespace

Yuv420Planes nv21Planes(const Plane& whole, int height) {
  const std::size_t y_bytes =
      static_cast<std::size_t>(whole.row_stride) * static_cast<std::size_t>(height);
  Yuv420Planes planes;
  planes.y = whole;
  planes.y.pixel_stride = 1;
  // With a row stride of 640 and a height of 480, V starts at byte 307200 and U at 307201. U is
  // derived from V after the pixel stride is set, and so inherits the 2.
  planes.v = advanced(planes.y, y_bytes);
  planes.v.pixel_stride = 2;
  planes.u = advanced(planes.v, 1);
  return planes;
}

void packNV21(const Yuv420Planes& planes, int width, int height, cv::Mat& nv21) {
  CV_Assert(nv21.type() == CV_8UC1 && nv21.isContinuous() && nv21.cols == width &&
            nv21.rows == nv21Rows(height));
  packY(planes.y, width, height, nv21.data);

  const Plane& u = planes.u;
  const Plane& v = planes.v;
  const int rows = height / 2;
  std::uint8_t* chroma = nv21.ptr(height);
  // Equal row strides keep the one-byte distance between U and V the same in every row; without
  // them, a match at the first byte would say nothing about the second row.
  const bool pairs = u.row_stride == v.row_stride && u.pixel_stride == 2 && v.pixel_stride == 2;
  if (pairs && startsAfter(u, v, 1)) {
    // Already NV21: each row is width bytes from the first V sample to the last U sample, all of
    // which lie inside the two checked planes.
    copyRows(v, rows, width, chroma, static_cast<std::size_t>(width));
    return;
  }
  if (pairs && startsAfter(v, u, 1)) {
    swapPairs(u, rows, width, chroma);
    return;
  }
  // What remains is planar chroma, other pixel strides, or pairs whose planes do not start one
  // byte apart. V goes first because NV21 stores it first.
  interleave(v, u, rows, width, chroma);
}

}  // namespace vistaloom
