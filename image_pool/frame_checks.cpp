#include "frame_checks.h"

#include <stdexcept>
#include <string>

namespace vistaloom {

namespace {

std::string frameName(const char* format, int width, int height) {
  return std::string(format) + " frame of " + std::to_string(width) + "x" + std::to_string(height);
}

std::string describe(const cv::Mat& view) {
  std::string text = cv::typeToString(view.type());
  if (view.dims == 2) {
    text += ' ' + std::to_string(view.cols) + 'x' + std::to_string(view.rows);
  } else {
    text += ' ' + std::to_string(view.dims) + "-D";
  }
  return text;
}

bool hasTypeOrIsEmpty(const cv::Mat& view, int type) {
  return view.empty() || (view.dims == 2 && view.type() == type);
}

}  // namespace

void checkFrameSize(const char* format, int width, int height, bool even) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(std::string(format) + " frame size must be positive, got " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  if (even && (width % 2 != 0 || height % 2 != 0)) {
    throw std::invalid_argument(std::string(format) + " frame size must be even, got " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
  // Below 2^31 each, so the product of all three stays below 3 * 2^62 < 2^64.
  const std::uint64_t colour_bytes =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
  if (colour_bytes > kMaxJavaArrayBytes) {
    throw std::invalid_argument(frameName(format, width, height) + ": its BGR colour image of " +
                                std::to_string(colour_bytes) +
                                " bytes would be larger than a Java array can hold (" +
                                std::to_string(kMaxJavaArrayBytes) + " bytes)");
  }
}

void checkSourceSize(const char* format, int width, int height, std::uint64_t needed,
                     std::size_t found, bool exact) {
  const std::uint64_t have = found;
  if (exact ? have != needed : have < needed) {
    throw std::invalid_argument(frameName(format, width, height) + " needs " +
                                std::to_string(needed) + " bytes, the " +
                                (exact ? "array holds " : "buffer has ") + std::to_string(have) +
                                (exact ? "" : " remaining"));
  }
}

std::uint64_t planeExtent(int rows, int cols, int row_stride, int pixel_stride, int sample_bytes) {
  // Each product is below 2^62 and the sum below 2^63 + 2^31.
  return static_cast<std::uint64_t>(rows - 1) * static_cast<std::uint64_t>(row_stride) +
         static_cast<std::uint64_t>(cols - 1) * static_cast<std::uint64_t>(pixel_stride) +
         static_cast<std::uint64_t>(sample_bytes);
}

void checkPlane(const Plane& plane, int rows, int cols, int sample_bytes) {
  if (plane.pixel_stride < 1 || plane.pixel_stride < sample_bytes) {
    throw std::invalid_argument(std::string(plane.pixel_stride_name) + " must be at least " +
                                std::to_string(sample_bytes) + ", got " +
                                std::to_string(plane.pixel_stride));
  }
  const std::uint64_t row = planeExtent(1, cols, 1, plane.pixel_stride, sample_bytes);
  if (plane.row_stride < 1 || static_cast<std::uint64_t>(plane.row_stride) < row) {
    throw std::invalid_argument(std::string(plane.row_stride_name) + " " +
                                std::to_string(plane.row_stride) + " is smaller than a row of " +
                                plane.name + " (" + std::to_string(row) + " bytes)");
  }
  const std::uint64_t needed =
      planeExtent(rows, cols, plane.row_stride, plane.pixel_stride, sample_bytes);
  if (static_cast<std::uint64_t>(plane.size) < needed) {
    throw std::invalid_argument(
        std::string(plane.name) + " has " + std::to_string(plane.size) + " bytes, its plane of " +
        std::to_string(cols) + "x" + std::to_string(rows) + " samples needs " +
        std::to_string(needed) + " ((" + std::to_string(rows) + " - 1) * " +
        std::to_string(plane.row_stride) + " + (" + std::to_string(cols) + " - 1) * " +
        std::to_string(plane.pixel_stride) + " + " + std::to_string(sample_bytes) + ")");
  }
}

void checkYuv420(const Yuv420Planes& planes, int width, int height) {
  checkPlane(planes.y, height, width, 1);
  checkPlane(planes.u, height / 2, width / 2, 1);
  checkPlane(planes.v, height / 2, width / 2, 1);
}

void checkFrameViews(int index, const cv::Mat& grey, const cv::Mat& colour) {
  const bool sizes_agree = grey.empty() || colour.empty() || grey.size() == colour.size();
  if (hasTypeOrIsEmpty(grey, CV_8UC1) && hasTypeOrIsEmpty(colour, CV_8UC3) && sizes_agree) return;
  throw std::invalid_argument("frame " + std::to_string(index) +
                              ": expected a grey CV_8UC1 image and a colour CV_8UC3 image of the "
                              "same width and height, found grey " +
                              describe(grey) + " and colour " + describe(colour));
}

}  // namespace vistaloom
