#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace vistaloom {

// Finds straight segments on a half-size copy of greyimage and draws them onto img; greyimage is
// only read. A frame narrower or lower than 2 pixels has no half-size copy and is left as it is.
void drawLineOverlay(const cv::Mat& greyimage, cv::Mat& img);

// The line overlay's detection, which both the overlay and the segments handed out as data run:
// the segments the probabilistic Hough transform finds on a half-size copy of greyimage, in the
// copy's pixels and in the detector's order. Returns false, with lines left alone, for a frame with
// no half-size copy.
bool findSegments(const cv::Mat& greyimage, std::vector<cv::Vec4i>& lines);

// A segment found on the half-size copy in full-frame pixels: the two points the overlay draws
// its stroke between.
cv::Vec4i fullSizeSegment(const cv::Vec4i& l);

// Draws segments found on the half-size copy (x1, y1, x2, y2 in its pixels) onto the full-size
// img, in the given order, each as a shadow and then a stroke.
void drawSegments(cv::Mat& img, const std::vector<cv::Vec4i>& lines);

}  // namespace vistaloom
