// Camera planes to the screen's RGBA, counted part by part: through the library (addYuv420, then
// the RGBA read, which converts the samples straight into the destination, turned) against what a
// CameraX app has for it, libyuv's Android420ToARGBMatrix with the JPEG constants and, for a
// turned frame, ARGBRotate into a buffer of its own. Each part runs between the counting markers.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace camera_rgba {

// Counts `frames` frames turned by `degrees` (0, 90 or 270) on `bgr` after `warmup` uncounted
// ones, printing one label per counted part on stdout:
//
//   camera/DEGREES SIZE SCENE SIDE/PART FRAME
//
// SIDE is library (PART intake, readback) or camerax (convert, rotate: not at 0 degrees).
// Returns false, and counts nothing, when the two sides write different RGBA bytes.
bool count(int degrees, const cv::Mat& bgr, const std::string& size_name, const std::string& scene,
           int warmup, int frames);

}  // namespace camera_rgba
