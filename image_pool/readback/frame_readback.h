// Reading a frame of the pool into memory the caller owns, in two steps so that the caller can
// check and prepare its destination in between: prepare* looks the frame up, checks every argument
// and says how many bytes it will write; writeTo then copies, into memory or into a ByteSink. A
// prepared read holds a reference on the frame's pixels, so a frame removed from the pool meanwhile
// stays alive until it is done. Neither step allocates: the reference is a cv::Mat header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <opencv2/core.hpp>

#include "byte_sink.h"
#include "image_pool.h"
#include "image_pool_planes.h"
#include "rgba_writer.h"

namespace vistaloom {

enum class FrameImage { grey, colour };

class PreparedRead {
 public:
  // The bytes writeTo fills, from the destination's first byte on.
  std::size_t bytes() const noexcept { return bytes_; }
  // `dst` must hold bytes() bytes; for RGBA, the padding after each row's pixels is left as it is.
  void writeTo(std::uint8_t* dst) const;
  void writeTo(const ByteSink& dst) const;

 private:
  friend std::optional<PreparedRead> preparePackedRead(image_pool&, int, FrameImage, std::int64_t);
  friend std::optional<PreparedRead> prepareRgbaRead(image_pool&, int, const Framing&, std::int64_t,
                                                     std::int64_t);
  PreparedRead(cv::Mat view, bool rgba, Rotation rotation, bool mirrored, std::size_t row_stride,
               std::size_t bytes);

  // A packed read's image, or an RGBA read's region of the colour image; empty for an RGBA read
  // that converts `samples_` (the frame's NV21) straight, whose region is `region_`.
  cv::Mat view_;
  cv::Mat samples_;
  YuvRange range_ = YuvRange::full;
  cv::Rect region_;
  bool rgba_;
  Rotation rotation_;
  bool mirrored_;
  std::size_t row_stride_;
  std::size_t bytes_;
};

// The image's rows back to back, exactly as the pool holds each pixel. Empty when the pool has no
// frame under `index`. Throws std::invalid_argument when the image needs more than `available`
// bytes. Like every reader, it relies on the frame rule (checkFrameViews, frame_checks.h) and
// checks nothing of the image itself.
std::optional<PreparedRead> preparePackedRead(image_pool& pool, int index, FrameImage image,
                                              std::int64_t available);

// The colour image as the framing shows it (its region, turned, mirrored) in RGBA, rows
// `row_stride` bytes apart; from the frame's samples in one pass when its colour image was never
// made (rgba_from_nv21.h), the same bytes. The framing's rotation was checked when it was made, so
// a bad one is reported even for a missing frame. Throws std::invalid_argument for a region outside
// the frame, a row stride below 4 x the shown width, or when the rows need more than `available`
// bytes.
std::optional<PreparedRead> prepareRgbaRead(image_pool& pool, int index, const Framing& framing,
                                            std::int64_t row_stride, std::int64_t available);
// The whole frame turned by `rotation_degrees`, which is checked before the frame is looked up:
// std::invalid_argument for anything but 0/90/180/270, even for a missing frame.
inline std::optional<PreparedRead> prepareRgbaRead(image_pool& pool, int index,
                                                   int rotation_degrees, std::int64_t row_stride,
                                                   std::int64_t available) {
  return prepareRgbaRead(pool, index, Framing::whole(rotationFromDegrees(rotation_degrees)),
                         row_stride, available);
}

}  // namespace vistaloom
