#pragma once

#include <opencv2/core.hpp>

#include "image_pool.h"

namespace vistaloom {

// Selects a pipeline. processImage and the JNI entries take a plain int, so that any value Java
// passes reaches the processor, where a value outside these three selects nothing.
enum FeatureType : int { DETECT_CANNY = 0, DETECT_HOUGH_LINES = 1, DETECT_HOUGH_CIRCLES = 2 };

}  // namespace vistaloom

// Runs one analysis pipeline on one frame of a pool and writes the result into the pool's own
// images of that frame. Holds no state, so one instance may serve any number of frames, threads and
// modes.
class Processor {
 public:
  Processor() = default;
  virtual ~Processor() = default;

  // Missing frames (either view empty) and unknown feature types are silent no-ops. For the three
  // feature types, a frame whose views are not a 2-D CV_8UC1 grey image and a CV_8UC3 colour image
  // of the same size throws vistaloom::UnsupportedFrameError before anything is written.
  void processImage(int input_idx, image_pool* pool, int feature_type);
};
