// How a frame is shown: a region of the stored frame (a camera's crop rectangle), turned clockwise
// by the rotation the camera reports, then mirrored left to right for a front camera's preview.
// The shown picture is that region, turned, mirrored. The pool's RGBA read writes exactly that
// picture and the processor hands out its results in that picture's pixels, so both take the one
// rule here.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <opencv2/core.hpp>

#include "rotation.h"

namespace vistaloom {

struct Framing {
  // In the stored frame's pixels. An empty region stands for the whole frame, whatever its size.
  cv::Rect region;
  Rotation rotation = Rotation::none;
  // Left to right, after the turn.
  bool mirrored = false;

  static Framing whole(Rotation rotation) { return {cv::Rect(), rotation, false}; }

  // The framing as Java passes it, a crop of all zeros standing for the whole frame unless
  // `cropped` says a crop was given. Throws std::invalid_argument for a rotation other than
  // 0/90/180/270, or for a crop with a negative position or a size below 1.
  static Framing fromJava(int x, int y, int width, int height, int rotation_degrees, bool mirrored,
                          bool cropped = false) {
    const Rotation rotation = rotationFromDegrees(rotation_degrees);
    const bool whole_frame = !cropped && x == 0 && y == 0 && width == 0 && height == 0;
    if (!whole_frame && (x < 0 || y < 0 || width < 1 || height < 1)) {
      throw std::invalid_argument("Framing crop must have x, y >= 0 and width, height >= 1, got " +
                                  describe(cv::Rect(x, y, width, height)));
    }
    return {cv::Rect(x, y, width, height), rotation, mirrored};
  }

  // The region of a frame of size `frame`: the whole frame for an empty region. Throws
  // std::invalid_argument when the region does not lie inside the frame.
  cv::Rect regionOf(cv::Size frame) const {
    if (region.empty()) return cv::Rect(cv::Point(0, 0), frame);
    // In 64 bits, so that no position and size a caller passes can wrap.
    if (region.x < 0 || region.y < 0 || std::int64_t{region.x} + region.width > frame.width ||
        std::int64_t{region.y} + region.height > frame.height) {
      throw std::invalid_argument("Framing crop " + describe(region) + " does not lie inside the " +
                                  std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                                  " frame");
    }
    return region;
  }

  static std::string describe(cv::Rect r) {
    return "(x " + std::to_string(r.x) + ", y " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + "x" + std::to_string(r.height) + ")";
  }
};

// The size of `size` after turning it by `rotation`: width and height swap for a quarter turn.
inline cv::Size rotatedSize(cv::Size size, Rotation rotation) {
  const bool swapped = rotation == Rotation::quarter || rotation == Rotation::threeQuarters;
  return swapped ? cv::Size(size.height, size.width) : size;
}

}  // namespace vistaloom
