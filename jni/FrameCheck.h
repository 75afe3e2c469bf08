#pragma once

#include <stdexcept>

#include <opencv2/core.hpp>

namespace vistaloom {

// A frame that the pipelines cannot process in place. Derives from std::invalid_argument so that
// the JNI layer reports it as java.lang.IllegalArgumentException.
class UnsupportedFrameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Every pipeline writes through the pool's views, so they must have exactly the type and size the
// pipelines produce: otherwise OpenCV would reallocate a view and the write would silently miss the
// pool, or it would fail half-way after the other view was already changed.
void checkFrame(int input_idx, const cv::Mat& greyimage, const cv::Mat& img);

// What the detectors need of a frame whose results are handed out as data rather than drawn: a
// 2-D CV_8UC1 grey image. The colour image is neither read nor checked.
void checkGrey(int input_idx, const cv::Mat& greyimage);

}  // namespace vistaloom
