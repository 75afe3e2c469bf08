// Views of one frame and copies of the pixels they held when the snapshot was taken, so that a
// pipeline's result can be compared with the frame as it was, or the frame put back before the
// next call.
#pragma once

#include <opencv2/core.hpp>

#include "test_frames.h"

namespace test_frames {

struct Snapshot {
  Snapshot(cv::Mat grey_view, cv::Mat colour_view)
      : grey(grey_view),
        colour(colour_view),
        pristine_grey(grey_view.clone()),
        pristine_colour(colour_view.clone()) {}

  // copyTo into views of the right size and type writes their own buffers: nothing is allocated,
  // and the frame is back in the same memory.
  void restore() {
    pristine_grey.copyTo(grey);
    pristine_colour.copyTo(colour);
  }

  bool unchanged() const {
    return sameBytes(grey, pristine_grey) && sameBytes(colour, pristine_colour);
  }

  cv::Mat grey;
  cv::Mat colour;
  cv::Mat pristine_grey;
  cv::Mat pristine_colour;
};

}  // namespace test_frames
