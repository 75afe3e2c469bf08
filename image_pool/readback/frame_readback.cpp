#include "frame_readback.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "plane_reading.h"
#include "rgba_from_nv21.h"

namespace vistaloom {

namespace {

std::string sizeText(cv::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// `describe` names what is read; it runs only on failure, so that a read that fits builds no
// string and allocates nothing.
template <class Describe>
void checkRoom(std::int64_t needed, std::int64_t available, Describe&& describe) {
  if (needed > available) {
    throw std::invalid_argument("destination has room for " + std::to_string(available) +
                                " bytes, " + describe() + " needs " + std::to_string(needed));
  }
}

// The part of a w x h image that lands in `turned` (a rectangle of the image turned by `rotation`).
cv::Rect sourceOf(cv::Rect turned, cv::Size size, Rotation rotation) {
  switch (rotation) {
    case Rotation::none:
      return turned;
    case Rotation::quarter:
      // Turned row y is column y; turned column x is row h - 1 - x.
      return cv::Rect(turned.y, size.height - turned.x - turned.width, turned.height, turned.width);
    case Rotation::half:
      return cv::Rect(size.width - turned.x - turned.width, size.height - turned.y - turned.height,
                      turned.width, turned.height);
    case Rotation::threeQuarters:
      // Turned row y is column w - 1 - y; turned column x is row x.
      return cv::Rect(size.width - turned.y - turned.height, turned.x, turned.height, turned.width);
  }
  return turned;
}

// The turned RGBA image in tiles that fit the stage; each tile row's pixels go to the sink, the
// padding after them not. A quarter turn reads columns of the frame, so its tiles are a few rows of
// the turned image high, enough for the writer's blocks, and as wide as the stage allows; other
// turns read rows, and take bands of whole rows, or pieces of rows where a row is larger. A
// mirrored picture is the picture turned half a turn further with its rows in reverse order
// (rgba_writer.h): the tiles are of that turn, and each row goes where the mirror puts it.
void writeRgbaTiles(const cv::Mat& bgr, Rotation shown_rotation, bool mirrored,
                    std::size_t row_stride, const ByteSink& sink) {
  constexpr int kQuarterTurnRows = 16;
  Stage stage;
  const Rotation rotation = mirrored ? halfTurnFurther(shown_rotation) : shown_rotation;
  const cv::Size turned = rotatedSize(bgr.size(), rotation);
  const bool quarter = rotation == Rotation::quarter || rotation == Rotation::threeQuarters;
  const int stage_pixels = static_cast<int>(kStageBytes / kRgbaPixelBytes);
  const int piece = quarter ? std::min(turned.width, stage_pixels / kQuarterTurnRows)
                            : std::min(turned.width, stage_pixels);
  const int band = stage_pixels / piece;
  for (int first_row = 0; first_row < turned.height; first_row += band) {
    const int rows = std::min(band, turned.height - first_row);
    for (int first_col = 0; first_col < turned.width; first_col += piece) {
      const int cols = std::min(piece, turned.width - first_col);
      const std::size_t tile_row = kRgbaPixelBytes * static_cast<std::size_t>(cols);
      const cv::Rect tile(first_col, first_row, cols, rows);
      writeRgba(bgr(sourceOf(tile, bgr.size(), rotation)), rotation, stage.data(), tile_row);
      for (int r = 0; r < rows; ++r) {
        const int row = mirrored ? turned.height - 1 - (first_row + r) : first_row + r;
        sink.put(static_cast<std::size_t>(row) * row_stride +
                     kRgbaPixelBytes * static_cast<std::size_t>(first_col),
                 stage.data() + static_cast<std::size_t>(r) * tile_row, tile_row);
      }
    }
  }
}

}  // namespace

PreparedRead::PreparedRead(cv::Mat view, bool rgba, Rotation rotation, bool mirrored,
                           std::size_t row_stride, std::size_t bytes)
    : view_(std::move(view)),
      rgba_(rgba),
      rotation_(rotation),
      mirrored_(mirrored),
      row_stride_(row_stride),
      bytes_(bytes) {}

void PreparedRead::writeTo(std::uint8_t* dst) const {
  if (!samples_.empty()) {
    writeRgbaFromNv21(samples_, range_, region_, rotation_, mirrored_, dst, row_stride_);
    return;
  }
  if (rgba_) {
    writeRgba(view_, rotation_, mirrored_, dst, row_stride_);
    return;
  }
  const std::size_t row_bytes = view_.cols * view_.elemSize();
  if (view_.isContinuous()) {
    std::memcpy(dst, view_.data, bytes_);
    return;
  }
  for (int y = 0; y < view_.rows; ++y) {
    std::memcpy(dst + y * row_bytes, view_.ptr(y), row_bytes);
  }
}

void PreparedRead::writeTo(const ByteSink& dst) const {
  if (!samples_.empty()) {
    writeRgbaFromNv21(samples_, range_, region_, rotation_, mirrored_, row_stride_, dst);
    return;
  }
  if (rgba_) {
    writeRgbaTiles(view_, rotation_, mirrored_, row_stride_, dst);
    return;
  }
  if (view_.isContinuous()) {
    dst.put(0, view_.data, bytes_);
    return;
  }
  const std::size_t row_bytes = view_.cols * view_.elemSize();
  for (int y = 0; y < view_.rows; ++y) {
    dst.put(static_cast<std::size_t>(y) * row_bytes, view_.ptr(y), row_bytes);
  }
}

std::optional<PreparedRead> preparePackedRead(image_pool& pool, int index, FrameImage image,
                                              std::int64_t available) {
  const bool grey = image == FrameImage::grey;
  cv::Mat view = grey ? pool.getGrey(index) : pool.getImage(index);
  if (view.empty()) return std::nullopt;
  const char* name = grey ? "grey" : "colour";
  const std::int64_t needed =
      static_cast<std::int64_t>(view.rows) * view.cols * static_cast<std::int64_t>(view.elemSize());
  checkRoom(needed, available,
            [&] { return "the " + sizeText(view.size()) + " " + name + " image"; });
  return PreparedRead(std::move(view), false, Rotation::none, false, 0,
                      static_cast<std::size_t>(needed));
}

std::optional<PreparedRead> prepareRgbaRead(image_pool& pool, int index, const Framing& framing,
                                            std::int64_t row_stride, std::int64_t available) {
  ColourSource source = pool.getColourSource(index);
  const bool converted = !source.colour.empty();
  if (!converted && source.yuv.empty()) return std::nullopt;
  const cv::Size size =
      converted ? source.colour.size() : cv::Size(source.yuv.cols, nv21Height(source.yuv.rows));
  const cv::Rect region = framing.regionOf(size);
  const cv::Size turned = rotatedSize(region.size(), framing.rotation);
  const std::int64_t row_bytes = std::int64_t{kRgbaPixelBytes} * turned.width;
  if (row_stride < row_bytes) {
    throw std::invalid_argument("row stride must be at least " + std::to_string(kRgbaPixelBytes) +
                                " x " + std::to_string(turned.width) + " = " +
                                std::to_string(row_bytes) + " bytes for the " + sizeText(turned) +
                                " image, got " + std::to_string(row_stride));
  }
  const std::int64_t needed = stridedBytes(turned.height, row_bytes, row_stride);
  checkRoom(needed, available, [&] {
    return "the " + sizeText(turned) + " RGBA image with rows " + std::to_string(row_stride) +
           " bytes apart";
  });
  PreparedRead read(converted ? source.colour(region) : cv::Mat(), true, framing.rotation,
                    framing.mirrored, static_cast<std::size_t>(row_stride),
                    static_cast<std::size_t>(needed));
  if (!converted) {
    read.samples_ = std::move(source.yuv);
    read.range_ = source.range;
    read.region_ = region;
  }
  return read;
}

}  // namespace vistaloom
