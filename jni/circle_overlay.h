#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection_options.h"

namespace vistaloom {

// Finds circles on a blurred half-size copy of greyimage and marks them on img; greyimage is only
// read. Frames narrower or lower than 2 pixels, and frames lower than 16 pixels (no minimum centre
// distance to search with), are left as they are.
void drawCircleOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The circle detection, which both the overlay (with the default options) and the circles handed
// out as data run: the circles the gradient Hough transform finds on the blurred working copy of
// `region` (an image of its own, see working_copy.h), as x, y, r in the working copy's pixels and
// in the detector's order. Returns false, with circles left alone, when there is nothing to search:
// no working copy, or the rule's minimum centre distance is 0. The options must have passed
// checkOptions.
bool detectCircles(const cv::Mat& region, const CircleOptions& options,
                   std::vector<cv::Vec3f>& circles);

// A circle found on the working copy in the region's own pixels: each value scaled in float,
// which is exact.
cv::Vec3f fromWorkingScale(const cv::Vec3f& c, WorkingScale scale);

// Marks circles found on the half-size copy (x, y, r in its pixels) on the full-size img, in the
// given order: for each a centre dot and a ring, each as a shadow and then a mark.
void drawCircles(cv::Mat& img, const std::vector<cv::Vec3f>& circles);

}  // namespace vistaloom
