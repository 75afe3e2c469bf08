// BGR frames turned into what a screen takes: R, G, B, 255 per pixel, rotated clockwise by a
// quarter turn count and mirrored left to right if asked, written row by row into memory the caller
// owns. One pass over the pixels: conversion, rotation and mirror happen together, with no
// intermediate image and no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "framing.h"

namespace vistaloom {

// The bytes a destination must hold for `rows` rows of `row_bytes` each, `row_stride` apart: the
// last row needs no padding after it. 64-bit, so that no size a Java caller can pass overflows it
// on a 32-bit target.
std::int64_t stridedBytes(std::int64_t rows, std::int64_t row_bytes, std::int64_t row_stride);

// Writes `bgr` (2-D CV_8UC3, any row step) turned by `rotation`, then mirrored left to right when
// `mirrored`, as RGBA rows `row_stride` bytes apart, starting at `dst`. The bytes between one
// row's last pixel and the next row are not touched. The caller guarantees row_stride >= 4 *
// rotated width and that `dst` holds stridedBytes(rotated height, 4 * rotated width, row_stride)
// bytes.
void writeRgba(const cv::Mat& bgr, Rotation rotation, bool mirrored, std::uint8_t* dst,
               std::size_t row_stride);
inline void writeRgba(const cv::Mat& bgr, Rotation rotation, std::uint8_t* dst,
                      std::size_t row_stride) {
  writeRgba(bgr, rotation, false, dst, row_stride);
}

// A picture turned by `rotation` and then mirrored left to right is the picture turned half a turn
// further and then flipped top to bottom: its rows are those of that turn, in reverse order.
Rotation halfTurnFurther(Rotation rotation);

}  // namespace vistaloom
