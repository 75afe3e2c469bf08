#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection_options.h"
#include "framing.h"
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

  // Missing frames (either view empty) and unknown feature types are silent no-ops. The pipelines
  // write into the frame's images in place, as the frame rule lets them (checkFrameViews,
  // frame_checks.h).
  void processImage(int input_idx, image_pool* pool, int feature_type);

  // What the line and circle detectors find on frame input_idx, handed out as data instead of
  // drawn, in the pixels of the picture the framing shows (its region of the frame, turned, then
  // mirrored) and in the detector's order: the segments (x1, y1, x2, y2) between the points a
  // stroke would join, and the circles (x, y, r) before any rounding. The detector searches the
  // region alone, as an image of its own. Only the grey image is read, and nothing is written into
  // the frame. A region with nothing to search gives no results. Returns false, with the vector
  // untouched, when the pool holds no frame under input_idx. Throws std::invalid_argument for
  // options out of range (checked first, even for a missing frame) and for a region that does not
  // lie inside the frame.
  bool findLines(int input_idx, image_pool* pool, const vistaloom::Framing& framing,
                 const vistaloom::LineOptions& options, std::vector<cv::Vec4i>& segments);
  bool findCircles(int input_idx, image_pool* pool, const vistaloom::Framing& framing,
                   const vistaloom::CircleOptions& options, std::vector<cv::Vec3f>& circles);

  // The same on a grey image the caller holds, such as a camera's Y plane where it lies; greyimage
  // is read only inside the framing's region.
  void findLines(const cv::Mat& greyimage, const vistaloom::Framing& framing,
                 const vistaloom::LineOptions& options, std::vector<cv::Vec4i>& segments);
  void findCircles(const cv::Mat& greyimage, const vistaloom::Framing& framing,
                   const vistaloom::CircleOptions& options, std::vector<cv::Vec3f>& circles);

  // What the overlays themselves find, with the default options on the whole frame turned by
  // rotation_degrees: the segments the line overlay draws its strokes between and the circles the
  // circle overlay marks. Throws std::invalid_argument for a rotation other than 0, 90, 180 or 270
  // (checked first, even for a missing frame).
  bool findLines(int input_idx, image_pool* pool, int rotation_degrees,
                 std::vector<cv::Vec4i>& segments);
  bool findCircles(int input_idx, image_pool* pool, int rotation_degrees,
                   std::vector<cv::Vec3f>& circles);
};
