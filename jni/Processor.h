#pragma once

#include <vector>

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

  // Missing frames (either view empty) and unknown feature types are silent no-ops. The pool keeps
  // every frame a 2-D CV_8UC1 grey image and a CV_8UC3 colour image of the same size
  // (image_pool.h), which is what the pipelines write into in place.
  void processImage(int input_idx, image_pool* pool, int feature_type);

  // What the line and circle overlays find on frame input_idx, handed out as data instead of
  // drawn: the segments (x1, y1, x2, y2) the line overlay draws its strokes between, and the
  // circles (x, y, r) the circle overlay marks before it rounds them, in full-frame coordinates
  // and in the detector's order, with the points turned clockwise by rotation_degrees as readRgba
  // turns the frame. Only the grey image is read, and nothing is written into the frame. Frames
  // the overlay would leave alone give no results. Returns false, with the vector untouched, when
  // the pool holds no frame under input_idx. Throws std::invalid_argument for a rotation other
  // than 0, 90, 180 or 270 (checked first, even for a missing frame).
  bool findLines(int input_idx, image_pool* pool, int rotation_degrees,
                 std::vector<cv::Vec4i>& segments);
  bool findCircles(int input_idx, image_pool* pool, int rotation_degrees,
                   std::vector<cv::Vec3f>& circles);
};
