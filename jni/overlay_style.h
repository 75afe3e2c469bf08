// How the two Hough overlays mark what they found on the colour image. Both detect on a copy
// shrunk by kResizeFactor and scale their results back up by it; every mark is drawn twice, first
// as a black shadow displaced up and to the left, then in the overlay colour at its true place.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "detection_options.h"

namespace vistaloom::overlay {

constexpr int kResizeFactor = factorOf(WorkingScale::half);
// 8-connected lines, line type 8.
constexpr int kLineType = cv::LINE_8;
// Coordinates are whole pixels; no fractional bits.
constexpr int kShift = 0;

inline const cv::Point kShadowOffset(-2, -2);
// Channel values in the colour image's own order: the first two channels full, the third off.
inline const cv::Scalar kShadowColour(0, 0, 0, 0);
inline const cv::Scalar kMarkColour(255, 255, 0, 0);

// Draws one mark as shadow then mark: draw(offset, colour) must draw the mark displaced by offset.
// Calling this per mark, rather than drawing all shadows first, lets a later mark's shadow cover
// part of an earlier mark, which is how the overlay is meant to look.
template <typename DrawMark>
void drawWithShadow(DrawMark draw) {
  draw(kShadowOffset, kShadowColour);
  draw(cv::Point(0, 0), kMarkColour);
}

}  // namespace vistaloom::overlay
