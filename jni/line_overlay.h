#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection_options.h"

namespace vistaloom {

// Finds straight segments on a half-size copy of greyimage and draws them onto img; greyimage is
// only read. A frame narrower or lower than 2 pixels has no half-size copy and is left as it is.
void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The line detection, which both the overlay (with the default options) and the segments handed
// out as data run: the segments the probabilistic Hough transform finds on the working copy of
// `region` (an image of its own, see working_copy.h), in the working copy's pixels and in the
// detector's order. Returns false, with lines left alone, when there is nothing to search: no
// working copy, or one too small for the distance resolution. The options must have passed
// checkOptions.
bool detectSegments(const cv::Mat& region, const LineOptions& options,
                    std::vector<cv::Vec4i>& lines);

// A segment found on the working copy in the region's own pixels: exact integer scaling.
cv::Vec4i fromWorkingScale(const cv::Vec4i& l, WorkingScale scale);

// Draws segments found on the half-size copy (x1, y1, x2, y2 in its pixels) onto the full-size
// img, in the given order, each as a shadow and then a stroke.
void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines);

}  // namespace vistaloom
