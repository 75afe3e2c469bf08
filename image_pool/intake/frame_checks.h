// Every check of what enters the pool: a frame's size, its source's bytes, its planes, and the
// views setFrame stores. They run before anything is read or written, and their arithmetic is
// unsigned 64-bit on operands already known to be positive 32-bit values, so that no product can
// wrap, whatever width, height and strides a caller passes. Each failure is a std::invalid_argument
// that says which limit was hit.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "image_pool_planes.h"
#include "java_limits.h"

namespace vistaloom {

// Width and height must be positive, even when `even` (4:2:0 chroma has one sample per 2x2 block),
// and the frame's BGR colour image of width * height * 3 bytes must fit in a Java array
// (kMaxJavaArrayBytes), since that is the largest of the images a frame keeps and the binding hands
// every image back as one (readColour).
void checkFrameSize(const char* format, int width, int height, bool even);

// The bytes of a contiguous source: exactly `needed` for a Java array, which holds one frame, at
// least `needed` for a buffer, which may be longer than the frame it carries.
void checkSourceSize(const char* format, int width, int height, std::uint64_t needed,
                     std::size_t found, bool exact);

// The three planes of a width x height frame (checkFrameSize first): each must hold its samples
// (checkPlane); nothing outside them is ever read.
void checkYuv420(const Yuv420Planes& planes, int width, int height);

// The frame rule, what every frame of the pool is, whoever stored it: a grey image that is 2-D
// CV_8UC1 and a colour image that is 2-D CV_8UC3, of the same width and height, so that readers
// and processors write through them in place and check nothing. An empty view stands for an image
// the frame does not have, which every reader treats as missing, and needs no type.
void checkFrameViews(int index, const cv::Mat& grey, const cv::Mat& colour);

}  // namespace vistaloom
