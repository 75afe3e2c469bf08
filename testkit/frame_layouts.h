// The ways a frame's two views can lie in memory, for tests that must show a pipeline writes the
// views and nothing else, whatever the layout: the whole buffers the views live in are compared,
// margins included.
#pragma once

#include <opencv2/core.hpp>

#include "test_frames.h"

namespace test_frames {

enum class Layout { kContinuous, kRegions, kGreyInsideColour, kNv21 };

inline const char* layoutName(Layout layout) {
  switch (layout) {
    case Layout::kContinuous:
      return "continuous";
    case Layout::kRegions:
      return "regions";
    case Layout::kGreyInsideColour:
      return "grey_inside_colour";
    default:
      return "nv21";
  }
}

// The buffers a frame's two views live in, and the views themselves.
struct FrameMemory {
  cv::Mat grey_parent;
  cv::Mat colour_parent;
  cv::Mat grey;
  cv::Mat colour;
};

// The same frame laid out in memory the way the layout says. Margins and the bytes a view does not
// cover hold a pattern of their own, so a write outside the views shows.
inline FrameMemory lay(Layout layout, const cv::Mat& grey, const cv::Mat& colour) {
  FrameMemory m;
  const cv::Size size = grey.size();
  switch (layout) {
    case Layout::kContinuous:
      m.grey_parent = grey.clone();
      m.colour_parent = colour.clone();
      m.grey = m.grey_parent;
      m.colour = m.colour_parent;
      break;
    case Layout::kRegions: {
      const cv::Rect region(5, 3, size.width, size.height);
      m.grey_parent = texturedColour({size.width + 9, size.height + 7}, 21);
      cv::extractChannel(m.grey_parent, m.grey_parent, 0);
      m.colour_parent = texturedColour({size.width + 9, size.height + 7}, 23);
      m.grey = m.grey_parent(region);
      m.colour = m.colour_parent(region);
      grey.copyTo(m.grey);
      colour.copyTo(m.colour);
      break;
    }
    case Layout::kGreyInsideColour:
      // A grey header over the first byte of every colour pixel row, as setFrame allows.
      m.colour_parent = colour.clone();
      m.colour = m.colour_parent;
      m.grey = cv::Mat(size, CV_8UC1, m.colour.data, m.colour.step);
      grey.copyTo(m.grey);
      break;
    case Layout::kNv21:
      // The camera's layout: the grey view is the Y plane on top of one buffer, the chroma rows
      // below it must stay as they are.
      m.grey_parent = cv::Mat(size.height * 3 / 2 + 1, size.width, CV_8UC1, cv::Scalar(77));
      m.grey = m.grey_parent.rowRange(0, size.height);
      grey.copyTo(m.grey);
      m.colour_parent = colour.clone();
      m.colour = m.colour_parent;
      break;
  }
  return m;
}

inline bool sameMemory(const FrameMemory& a, const FrameMemory& b) {
  return sameBytes(a.grey_parent, b.grey_parent) && sameBytes(a.colour_parent, b.colour_parent);
}

}  // namespace test_frames
