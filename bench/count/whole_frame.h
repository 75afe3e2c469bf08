// The whole frame, camera planes to a turned RGBA image, counted part by part: through the library
// (addYuv420, processImage, the RGBA read at 90 degrees) against the same job written with
// OpenCV's calls the way an app's own Java code does it (cvtColorTwoPlane, the pipeline on the Y
// plane, cvtColor to RGBA, rotate). Each part runs between the counting markers.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace whole_frame {

// Counts `frames` frames of `mode` (none, edge, lines or circles) on `bgr` after `warmup`
// uncounted ones, printing one label per counted part on stdout:
//
//   frame/MODE SIZE SCENE SIDE/PART FRAME
//
// SIDE is library or opencv, PART intake, pipeline (not for none) or readback. Returns false, and
// counts nothing, when the two sides write different RGBA bytes.
bool count(const std::string& mode, const cv::Mat& bgr, const std::string& size_name,
           const std::string& scene, int warmup, int frames);

}  // namespace whole_frame
