// The image a detector searches: a region of the frame as an image of its own, shrunk by the
// working scale.
#pragma once

#include <opencv2/core.hpp>

#include "detection_options.h"

namespace vistaloom {

// A header over `region` of `frame` that OpenCV takes for a whole image: its edges are the image's
// edges, so a filter fills its border from the region alone and never reads a pixel outside it, as
// it would for a submatrix, which remembers its parent. Holds no reference: `frame` must outlive
// it.
cv::Mat regionImage(const cv::Mat& frame, cv::Rect region);

// Shrinks greyimage by the overlays' resize factor into greyimagesmall (bilinear, sizes rounded
// down). Returns false, leaving greyimagesmall alone, when the copy would have no rows or no
// columns: OpenCV refuses to resize to an empty size, and such a frame has nothing to find.
bool makeHalfSize(const cv::Mat& greyimage, cv::Mat& greyimagesmall);

// The region at the working scale: a half-size copy (as makeHalfSize), or the region itself at full
// size. Returns false, leaving working alone, when there is nothing to search.
bool makeWorkingCopy(const cv::Mat& region, WorkingScale scale, cv::Mat& working);

}  // namespace vistaloom
