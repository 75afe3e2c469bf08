// How the pool turns a frame's NV21 samples into colour, for its colour image and for RGBA read
// straight from the samples: full range with libyuv's JFIF constants, studio range with OpenCV's
// NV21 conversion. Either way each pixel depends on its own Y sample and its 2x2 block's V and U
// alone, so any even-aligned part of a frame converts to exactly the bytes the whole frame gives
// there.
#pragma once

#include <opencv2/core.hpp>

#include "image_pool_planes.h"

namespace vistaloom {

// The rectangle of whole 2x2 chroma blocks that covers `area`.
cv::Rect chromaAligned(cv::Rect area);

// The whole NV21 frame (nv21Rows(height) rows of CV_8UC1) as BGR into `bgr`, which is (re)created
// at the frame's size; split over OpenCV's threads where that pays.
void nv21ToBgr(const cv::Mat& nv21, YuvRange range, cv::Mat& bgr);

// The part `area` of the frame, whose x, y, width and height are even (chromaAligned), into `dst`,
// a header of area's size over memory the caller owns: BGR for CV_8UC3, R, G, B, 255 for CV_8UC4.
// Allocates nothing.
void nv21PartTo(const cv::Mat& nv21, YuvRange range, cv::Rect area, cv::Mat& dst);

// nv21PartTo in bands of rows, split over OpenCV's threads where that pays (stripes.h).
void nv21PartInBands(const cv::Mat& nv21, YuvRange range, cv::Rect area, cv::Mat& dst);

}  // namespace vistaloom
