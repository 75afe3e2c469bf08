#pragma once

#include <opencv2/core.hpp>

namespace vistaloom {

// Shrinks greyimage by the overlays' resize factor into greyimagesmall (bilinear, sizes rounded
// down). Returns false, leaving greyimagesmall alone, when the copy would have no rows or no
// columns: OpenCV refuses to resize to an empty size, and such a frame has nothing to find.
bool makeHalfSize(const cv::Mat& greyimage, cv::Mat& greyimagesmall);

}  // namespace vistaloom
