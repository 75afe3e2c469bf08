/*
 * Turns a bad frame size, byte count, plane set or pair of views into a std::invalid_argument that
 * carries the offending numbers, and returns silently otherwise. The checks share no state, but
 * their order matters: checkYuv420 halves width and height with integer division, so an odd size
 * has to be refused by checkFrameSize beforehand. The text helpers run inside throw expressions,
 * so a frame that passes builds no message.
 */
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
  // OpenCV sets rows and cols to -1 above two dimensions, so such a view is described by its
  // dimension count: "CV_8UC1 3-D" as against "CV_8UC1 640x480".
  if (view.dims == 2) {
    text += ' ' + std::to_string(view.cols) + 'x' + std::to_string(view.rows);
  } else {
    text += ' ' + std::to_string(view.dims) + "-D";
  }
  return text;
}

bool hasTypeOrIsEmpty(const cv::Mat& view, int type) {
  // The type alone is not enough, since a 3-D matrix can be CV_8UC1 too.
  return view.empty() || (view.dims == 2 && view.type() == type);
}

}  // namespace

void checkFrameSize(const char* format, int width, int height, bool even) {
  // Signs are settled before the casts below, where -1 would become 2^64 - 1.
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
  // 30000 x 30000 x 3 is 2700000000, too large for an int but exact here; a size equal to the
  // limit passes.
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
  // With 12 bytes needed, 13 found fail as an array and pass as a buffer, while 11 fail as both.
  if (exact ? have != needed : have < needed) {
    throw std::invalid_argument(frameName(format, width, height) + " needs " +
                                std::to_string(needed) + " bytes, the " +
                                (exact ? "array holds " : "buffer has ") + std::to_string(have) +
                                (exact ? "" : " remaining"));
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
