// RGBA straight from a frame's NV21 samples, for a frame whose colour image was never asked for:
// the region, turned and mirrored as writeRgba does it, with no BGR image of the frame in between.
// The bytes are exactly those writeRgba gives for the frame's colour image (nv21ToBgr), so a frame
// looks the same whether or not a pipeline made its colour image first. Allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "byte_sink.h"
#include "framing.h"
#include "image_pool_planes.h"

namespace vistaloom {

// `region` of the NV21 frame `nv21` (height * 3 / 2 rows), any position and size inside it, as
// RGBA rows `row_stride` bytes apart from `dst` on; the caller's guarantees are writeRgba's for
// the region's size.
void writeRgbaFromNv21(const cv::Mat& nv21, YuvRange range, cv::Rect region, Rotation rotation,
                       bool mirrored, std::uint8_t* dst, std::size_t row_stride);

// The same rows handed to `sink`, each row's pixels at its offset, the padding after them not.
void writeRgbaFromNv21(const cv::Mat& nv21, YuvRange range, cv::Rect region, Rotation rotation,
                       bool mirrored, std::size_t row_stride, const ByteSink& sink);

}  // namespace vistaloom
