// Every YUV 4:2:0 layout a camera delivers (planar, NV21- or NV12-interleaved, padded rows, any
// chroma pixel stride) is packed into one NV21 buffer: the Y plane on top, then rows of V and U
// samples in turns. The pool keeps that buffer; its top is the grey image and OpenCV converts it to
// the colour image, so the same samples give the same pixels whatever layout they came in.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

#include "image_pool_planes.h"

namespace vistaloom {

// The planes of an NV21 frame that starts at `whole`'s first byte: nv21Rows(height) rows,
// `whole.row_stride` bytes apart (the Y plane, then rows of V and U in turns), named as `whole` is.
// The one place that knows the layout: a matrix and a run of bytes from Java are both read so.
Yuv420Planes nv21Planes(const Plane& whole, int height);

// Writes the checked planes into nv21, a continuous CV_8UC1 matrix of nv21Rows(height) rows of
// width bytes (image_pool_planes.h). Overlapping interleaved chroma (U one byte after V, or V one
// byte after U) is read in one pass over the shared bytes. Rows that need no rearranging are copied
// straight into nv21, also from a ByteSource; the others pass through a stage (plane_reading.h).
void packNV21(const Yuv420Planes& planes, int width, int height, cv::Mat& nv21);

}  // namespace vistaloom
