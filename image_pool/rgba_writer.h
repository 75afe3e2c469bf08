// BGR frames turned into what a screen takes: R, G, B, 255 per pixel, rotated clockwise by a
// quarter turn count, written row by row into memory the caller owns. One pass over the pixels:
// conversion and rotation happen together, with no intermediate image and no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "rotation.h"

namespace vistaloom {

// The size of `size` after turning it by `rotation`: width and height swap for a quarter turn.
cv::Size rotatedSize(cv::Size size, Rotation rotation);

// The bytes a destination must hold for `rows` rows of `row_bytes` each, `row_stride` apart: the
// last row needs no padding after it. 64-bit, so that no size a Java caller can pass overflows it
// on a 32-bit target.
std::int64_t stridedBytes(std::int64_t rows, std::int64_t row_bytes, std::int64_t row_stride);

// Writes `bgr` (2-D CV_8UC3, any row step) turned by `rotation` as RGBA rows `row_stride` bytes
// apart, starting at `dst`. The bytes between one row's last pixel and the next row are not
// touched. The caller guarantees row_stride >= 4 * rotated width and that `dst` holds
// stridedBytes(rotated height, 4 * rotated width, row_stride) bytes.
void writeRgba(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst, std::size_t row_stride);

}  // namespace vistaloom
