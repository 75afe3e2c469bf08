#include "find_arguments.h"

#include <stdexcept>
#include <string>

#include "image_pool_planes.h"

namespace vistaloom {

GreyPlane greyPlaneFrom(const JavaBytes& bytes, jint width, jint height, jint row_stride,
                        const Framing& framing) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("Y plane size must be positive, got " + std::to_string(width) +
                                "x" + std::to_string(height));
  }
  Plane plane;
  plane.size = bytes.size();
  plane.row_stride = row_stride;
  plane.name = "y";
  plane.row_stride_name = "yRowStride";
  checkPlane(plane, height, width, 1);
  const cv::Rect region = framing.regionOf(cv::Size(width, height));
  if (bytes.memory() != nullptr) {
    return {cv::Mat(height, width, CV_8UC1, bytes.memory(), static_cast<std::size_t>(row_stride)),
            framing};
  }
  cv::Mat copy(region.size(), CV_8UC1);
  for (int r = 0; r < region.height; ++r) {
    const std::size_t row = static_cast<std::size_t>(region.y + r) * row_stride;
    bytes.read(bytes.start() + row + region.x, static_cast<std::size_t>(region.width), copy.ptr(r));
  }
  Framing shown = framing;
  shown.region = cv::Rect();
  return {copy, shown};
}

}  // namespace vistaloom
