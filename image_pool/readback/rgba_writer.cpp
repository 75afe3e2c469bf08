#include "rgba_writer.h"

#include <opencv2/imgproc.hpp>

#include "rgba_turns.h"
#include "stripes.h"

namespace vistaloom {

namespace {

// Destination rows written by the turn `rotation` over the part `range` of its extent: source
// columns for a quarter turn, in whole blocks of columns, destination rows otherwise.
struct TurnPart {
  const cv::Mat& bgr;
  Rotation rotation;
  std::uint8_t* dst;
  std::ptrdiff_t row_stride;

  void operator()(const cv::Range& range) const {
    if (rotation == Rotation::none) {
      rgba_turns::straightRows(bgr, dst, row_stride, range);
    } else if (rotation == Rotation::half) {
      rgba_turns::halfTurn(bgr, dst, row_stride, range);
    } else {
      rgba_turns::quarterTurn(bgr, rotation == Rotation::quarter, dst, row_stride, range);
    }
  }
};

void writeTurned(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst,
                 std::ptrdiff_t row_stride) {
  const bool quarter = rotation == Rotation::quarter || rotation == Rotation::threeQuarters;
  const TurnPart part{bgr, rotation, dst, row_stride};
  runInStripes(static_cast<std::int64_t>(bgr.rows) * bgr.cols, quarter ? bgr.cols : bgr.rows,
               quarter ? rgba_turns::kQuarterTurnColumns : 1, part);
}

// writeRgba unmirrored, with a signed row stride: a negative one writes the rows bottom up, the
// first row at `dst`. Strided like the turns (rgba_turns.h).
void writeRgbaRows(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst,
                   std::ptrdiff_t row_stride) {
  CV_Assert(bgr.dims == 2 && bgr.type() == CV_8UC3);
  if (rotation == Rotation::none && row_stride > 0) {
    // Without a turn this is OpenCV's own conversion, whose hand-written vector code is chosen for
    // the CPU it runs on; the header over the caller's rows is already of the right size and type,
    // so cvtColor writes into them and allocates nothing.
    cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, dst, static_cast<std::size_t>(row_stride));
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return;
  }
  writeTurned(bgr, rotation, dst, row_stride);
}

}  // namespace

Rotation halfTurnFurther(Rotation rotation) {
  switch (rotation) {
    case Rotation::none:
      return Rotation::half;
    case Rotation::quarter:
      return Rotation::threeQuarters;
    case Rotation::half:
      return Rotation::none;
    case Rotation::threeQuarters:
      return Rotation::quarter;
  }
  return rotation;
}

std::int64_t stridedBytes(std::int64_t rows, std::int64_t row_bytes, std::int64_t row_stride) {
  return rows == 0 ? 0 : (rows - 1) * row_stride + row_bytes;
}

void writeRgba(const cv::Mat& bgr, Rotation rotation, bool mirrored, std::uint8_t* dst,
               std::size_t row_stride) {
  const auto stride = static_cast<std::ptrdiff_t>(row_stride);
  if (!mirrored) {
    writeRgbaRows(bgr, rotation, dst, stride);
    return;
  }
  // The further turn's rows, last first: the first row written is the shown picture's last.
  const int rows = rotatedSize(bgr.size(), rotation).height;
  writeRgbaRows(bgr, halfTurnFurther(rotation), dst + (rows - 1) * stride, -stride);
}

}  // namespace vistaloom
