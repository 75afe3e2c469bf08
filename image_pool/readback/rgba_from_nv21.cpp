#include "rgba_from_nv21.h"

#include <algorithm>
#include <array>

#include "pixel_turns.h"
#include "rgba_writer.h"
#include "stripes.h"
#include "yuv_colour.h"

namespace vistaloom {

namespace {

// A tile is converted to RGBA in a stage on the stack of the thread that converts it, then turned
// into place: a stage big enough that the calls per tile and per row cost little next to its
// pixels, small enough to stay in the first-level cache while it is turned. libyuv's RGBA rows are
// its fastest (they store whole words), and give the bytes its BGR rows give, so turning its RGBA
// is the BGR path's result in one pass fewer.
constexpr int kStagePixels = 8192;
// The stages of a read into a sink, which holds the turned tile as well.
constexpr int kSinkStagePixels = 4096;
// A quarter turn's tiles are narrow, four of libyuv's 16-pixel blocks, and as high as this many
// pixels allow: each tile continues the destination rows its columns become where the tile above
// left them, so those rows are written as streams of whole cache lines. Narrower tiles stream
// better still but pay libyuv's cost per row more often, wider ones the other way round
// (docs/performance.md).
constexpr int kQuarterTileColumns = 64;
constexpr int kQuarterTilePixels = 8192;

// Where `tile`, a rectangle of a picture of `size`, lands once the picture is turned by
// `rotation`: clockwise, (x, y) goes to (height - 1 - y, x) for a quarter turn.
cv::Rect turnedTile(cv::Rect tile, cv::Size size, Rotation rotation) {
  switch (rotation) {
    case Rotation::none:
      return tile;
    case Rotation::quarter:
      return cv::Rect(size.height - tile.y - tile.height, tile.x, tile.height, tile.width);
    case Rotation::half:
      return cv::Rect(size.width - tile.x - tile.width, size.height - tile.y - tile.height,
                      tile.width, tile.height);
    case Rotation::threeQuarters:
      return cv::Rect(tile.y, size.width - tile.x - tile.width, tile.height, tile.width);
  }
  return tile;
}

// Tiles whose chroma-aligned cover, at most two pixels wider and higher, fits `stage_pixels`: for
// a quarter turn, narrow ones (above); otherwise bands of whole rows, or of pieces of rows where a
// row is larger than the stage.
cv::Size tileSize(cv::Size region, bool quarter, int stage_pixels) {
  const int width = quarter ? std::min(region.width, kQuarterTileColumns)
                            : std::min(region.width, stage_pixels / 4 - 2);
  const int budget = quarter ? std::min(stage_pixels, kQuarterTilePixels) : stage_pixels;
  const int height = std::max(2, (budget / (width + 2) - 2) & ~1);
  return cv::Size(width, std::min(height, region.height));
}

// The tile (in the region's pixels) converted into `stage` through its chroma-aligned cover:
// returns a header over the tile's own pixels there.
cv::Mat convertTile(const cv::Mat& nv21, YuvRange range, cv::Rect region, cv::Rect tile,
                    std::uint8_t* stage) {
  const cv::Rect in_frame = tile + region.tl();
  const cv::Rect cover = chromaAligned(in_frame);
  cv::Mat converted(cover.size(), CV_8UC4, stage);
  nv21PartTo(nv21, range, cover, converted);
  return converted(cv::Rect(in_frame.tl() - cover.tl(), in_frame.size()));
}

// The shape of one read: the turn its tiles are written with (a mirror is the turn half a turn
// further, its rows bottom up: rgba_writer.h) and the turned picture's size.
struct Shape {
  Shape(cv::Rect region, Rotation rotation, bool mirrored)
      : turn(mirrored ? halfTurnFurther(rotation) : rotation),
        turned(rotatedSize(region.size(), turn)),
        quarter(turn == Rotation::quarter || turn == Rotation::threeQuarters) {}

  Rotation turn;
  cv::Size turned;
  bool quarter;
};

// Tiles converted on the stack and turned into place, over a part of the region: for a quarter
// turn a band of its columns, taken top to bottom, so that the destination rows the band's columns
// become are written from start to end, each continuing where the tile above left it; otherwise a
// band of its rows.
struct TiledBands {
  const cv::Mat& nv21;
  YuvRange range;
  cv::Rect region;
  Shape shape;
  bool mirrored;
  cv::Size tile;
  std::uint8_t* dst;
  std::ptrdiff_t row_stride;

  void operator()(const cv::Range& band) const {
    std::array<std::uint8_t, kRgbaPixelBytes * kStagePixels> stage;
    const cv::Range cols = shape.quarter ? band : cv::Range(0, region.width);
    const cv::Range rows = shape.quarter ? cv::Range(0, region.height) : band;
    const auto write = [&](int x, int y) {
      const cv::Rect part(x, y, std::min(tile.width, cols.end - x),
                          std::min(tile.height, rows.end - y));
      const cv::Mat rgba = convertTile(nv21, range, region, part, stage.data());
      const cv::Rect at = turnedTile(part, region.size(), shape.turn);
      const std::ptrdiff_t row = mirrored ? shape.turned.height - 1 - at.y : at.y;
      turnPixels(rgba, shape.turn, dst + row * row_stride + kRgbaPixelBytes * at.x,
                 mirrored ? -row_stride : row_stride);
    };
    if (shape.quarter) {
      for (int x = cols.start; x < cols.end; x += tile.width) {
        for (int y = rows.start; y < rows.end; y += tile.height) write(x, y);
      }
    } else {
      for (int y = rows.start; y < rows.end; y += tile.height) {
        for (int x = cols.start; x < cols.end; x += tile.width) write(x, y);
      }
    }
  }
};

}  // namespace

void writeRgbaFromNv21(const cv::Mat& nv21, YuvRange range, cv::Rect region, Rotation rotation,
                       bool mirrored, std::uint8_t* dst, std::size_t row_stride) {
  const std::int64_t pixels = static_cast<std::int64_t>(region.width) * region.height;
  if (rotation == Rotation::none && !mirrored && chromaAligned(region) == region) {
    // The read's rows are the region's rows, which hold whole chroma blocks: straight into them.
    cv::Mat rgba(region.height, region.width, CV_8UC4, dst, row_stride);
    nv21PartInBands(nv21, range, region, rgba);
    return;
  }
  const Shape shape(region, rotation, mirrored);
  const cv::Size tile = tileSize(region.size(), shape.quarter, kStagePixels);
  const TiledBands bands{nv21,     range, region, shape,
                         mirrored, tile,  dst,    static_cast<std::ptrdiff_t>(row_stride)};
  if (shape.quarter) {
    runInStripes(pixels, region.width, tile.width, bands);
  } else {
    runInStripes(pixels, region.height, tile.height, bands);
  }
}

void writeRgbaFromNv21(const cv::Mat& nv21, YuvRange range, cv::Rect region, Rotation rotation,
                       bool mirrored, std::size_t row_stride, const ByteSink& sink) {
  std::array<std::uint8_t, kRgbaPixelBytes * kSinkStagePixels> stage;
  std::array<std::uint8_t, kRgbaPixelBytes * kSinkStagePixels> turned;
  const Shape shape(region, rotation, mirrored);
  const cv::Size tile = tileSize(region.size(), shape.quarter, kSinkStagePixels);
  for (int y = 0; y < region.height; y += tile.height) {
    for (int x = 0; x < region.width; x += tile.width) {
      const cv::Rect part(x, y, std::min(tile.width, region.width - x),
                          std::min(tile.height, region.height - y));
      const cv::Mat rgba = convertTile(nv21, range, region, part, stage.data());
      const cv::Rect at = turnedTile(part, region.size(), shape.turn);
      const std::size_t tile_row = static_cast<std::size_t>(kRgbaPixelBytes) * at.width;
      turnPixels(rgba, shape.turn, turned.data(), static_cast<std::ptrdiff_t>(tile_row));
      for (int r = 0; r < at.height; ++r) {
        const int row = mirrored ? shape.turned.height - 1 - (at.y + r) : at.y + r;
        sink.put(static_cast<std::size_t>(row) * row_stride +
                     static_cast<std::size_t>(kRgbaPixelBytes) * at.x,
                 turned.data() + r * tile_row, tile_row);
      }
    }
  }
}

}  // namespace vistaloom
