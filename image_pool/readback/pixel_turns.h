// Turning a picture of RGBA pixels (four bytes each, moved as they are) by quarter turns into rows
// the caller owns: the second half of a read that converts its tiles to RGBA first.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "framing.h"

namespace vistaloom {

// `rgba` (2-D CV_8UC4, any row step) turned clockwise by `rotation` into rows `row_stride` bytes
// apart from `dst` on; a negative stride writes the rows bottom up. Only the turned picture's
// pixels are written.
void turnPixels(const cv::Mat& rgba, Rotation rotation, std::uint8_t* dst,
                std::ptrdiff_t row_stride);

}  // namespace vistaloom
