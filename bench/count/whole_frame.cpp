#include "whole_frame.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "Processor.h"
#include "bench_scene.h"
#include "camera_planes.h"
#include "counted_parts.h"
#include "frame_readback.h"
#include "image_pool.h"
#include "image_pool_planes.h"
#include "reference_pipelines.h"

namespace whole_frame {

namespace {

using count_support::CameraPlanes;
using count_support::Part;

constexpr int kIndex = 0;
constexpr int kDegrees = 90;

// One side's frame, part by part, writing its RGBA image into `out`.
struct Side {
  std::string name;
  std::vector<Part> parts;
};

int featureTypeOf(const std::string& mode) {
  if (mode == "edge") return vistaloom::DETECT_CANNY;
  if (mode == "lines") return vistaloom::DETECT_HOUGH_LINES;
  if (mode == "circles") return vistaloom::DETECT_HOUGH_CIRCLES;
  if (mode == "none") return -1;
  throw std::invalid_argument("unknown mode " + mode);
}

// What the library's side needs from one frame to the next: a pool and a processor made once.
struct LibraryPath {
  image_pool pool;
  Processor processor;
};

// What OpenCV's side keeps from one frame to the next, as the app's Java code keeps its Mats.
struct OpenCvPath {
  cv::Mat bgr;
  cv::Mat rgba;
};

void runFrame(const Side& side) { count_support::runParts(side.parts); }

}  // namespace

bool count(const std::string& mode, const cv::Mat& bgr, const std::string& size_name,
           const std::string& scene, int warmup, int frames) {
  const int feature_type = featureTypeOf(mode);
  const CameraPlanes camera(bench_scene::nv21Of(bgr));
  const cv::Size turned(camera.height(), camera.width());
  const std::size_t stride = 4 * static_cast<std::size_t>(turned.width);
  std::vector<std::uint8_t> library_out(stride * turned.height);
  std::vector<std::uint8_t> opencv_out(library_out.size());
  cv::Mat opencv_out_mat(turned, CV_8UC4, opencv_out.data(), stride);

  LibraryPath library;
  OpenCvPath opencv;
  const vistaloom::Yuv420Planes planes = camera.planes();
  const cv::Mat y = camera.y();
  const cv::Mat vu = camera.vu();

  // OpenCV's side decodes the samples as studio range: the library's frame says it is for the
  // check of the bytes, and is the default full range for the counts.
  vistaloom::YuvRange range = vistaloom::YuvRange::studio;
  Side library_side{"library", {}};
  library_side.parts.push_back(
      {"intake",
       [&] { library.pool.addYuv420(kIndex, camera.width(), camera.height(), planes, range); }});
  if (feature_type >= 0) {
    library_side.parts.push_back(
        {"pipeline", [&] { library.processor.processImage(kIndex, &library.pool, feature_type); }});
  }
  library_side.parts.push_back({"readback", [&] {
                                  vistaloom::prepareRgbaRead(
                                      library.pool, kIndex, kDegrees,
                                      static_cast<std::int64_t>(stride),
                                      static_cast<std::int64_t>(library_out.size()))
                                      ->writeTo(library_out.data());
                                }});

  Side opencv_side{"opencv", {}};
  opencv_side.parts.push_back({"intake", [&] { reference::cameraToBgr(y, vu, opencv.bgr); }});
  if (feature_type == vistaloom::DETECT_CANNY) {
    opencv_side.parts.push_back({"pipeline", [&] { reference::edgeColour(y, opencv.bgr); }});
  } else if (feature_type == vistaloom::DETECT_HOUGH_LINES) {
    opencv_side.parts.push_back({"pipeline", [&] { reference::lineOverlay(y, opencv.bgr); }});
  } else if (feature_type == vistaloom::DETECT_HOUGH_CIRCLES) {
    opencv_side.parts.push_back({"pipeline", [&] { reference::circleOverlay(y, opencv.bgr); }});
  }
  opencv_side.parts.push_back({"readback", [&] {
                                 reference::bgrToTurnedRgba(opencv.bgr, cv::ROTATE_90_CLOCKWISE,
                                                            opencv.rgba, opencv_out_mat);
                               }});

  // Counting different work would be worthless: the two must write the same bytes first.
  runFrame(library_side);
  runFrame(opencv_side);
  if (library_out != opencv_out) return false;
  range = vistaloom::YuvRange::full;

  for (const Side* side : {&library_side, &opencv_side}) {
    count_support::countParts("frame/" + mode + " " + size_name + " " + scene, side->name,
                              side->parts, warmup, frames);
  }
  return true;
}

}  // namespace whole_frame
