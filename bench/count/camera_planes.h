// The planes a camera hands over, for the counts: NV21 samples laid out as Camera2 and CameraX
// deliver them on most phones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>

#include "image_pool_planes.h"

namespace count_support {

// NV21 samples as Camera2 and CameraX deliver them on most phones: rows padded to the next
// multiple of 64 bytes (64 more when the width is one), V and U interleaved in one buffer with U
// one byte after V, each plane ending at its last sample.
class CameraPlanes {
 public:
  explicit CameraPlanes(const cv::Mat& nv21)
      : width_(nv21.cols), height_(nv21.rows * 2 / 3), row_stride_((width_ + 64) & ~63) {
    y_.resize(static_cast<std::size_t>(height_ - 1) * row_stride_ + width_);
    chroma_.resize(static_cast<std::size_t>(height_ / 2 - 1) * row_stride_ + width_);
    for (int row = 0; row < height_; ++row) {
      std::memcpy(&y_[static_cast<std::size_t>(row) * row_stride_], nv21.ptr(row), width_);
    }
    for (int row = 0; row < height_ / 2; ++row) {
      std::memcpy(&chroma_[static_cast<std::size_t>(row) * row_stride_], nv21.ptr(height_ + row),
                  width_);
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  int rowStride() const { return row_stride_; }
  // The Y plane's first sample, and the chroma buffer's: V, then U one byte after it.
  const std::uint8_t* yData() const { return y_.data(); }
  const std::uint8_t* chromaData() const { return chroma_.data(); }

  vistaloom::Yuv420Planes planes() const {
    vistaloom::Yuv420Planes planes;
    planes.y = plane(y_.data(), y_.size(), 1);
    // Both chroma planes end at their last sample: the last V, U pair is the buffer's last bytes.
    const std::size_t chroma_bytes = chroma_.size() - 1;
    planes.v = plane(chroma_.data(), chroma_bytes, 2);
    planes.u = plane(chroma_.data() + 1, chroma_bytes, 2);
    return planes;
  }

  // The planes as OpenCV's camera path sees them: the Y plane, and the V, U pairs.
  cv::Mat y() const {
    return cv::Mat(height_, width_, CV_8UC1, const_cast<std::uint8_t*>(y_.data()), row_stride_);
  }
  cv::Mat vu() const {
    return cv::Mat(height_ / 2, width_ / 2, CV_8UC2, const_cast<std::uint8_t*>(chroma_.data()),
                   row_stride_);
  }

 private:
  vistaloom::Plane plane(const std::uint8_t* data, std::size_t size, int pixel_stride) const {
    vistaloom::Plane plane;
    plane.data = data;
    plane.size = size;
    plane.row_stride = row_stride_;
    plane.pixel_stride = pixel_stride;
    return plane;
  }

  int width_;
  int height_;
  int row_stride_;
  std::vector<std::uint8_t> y_;
  std::vector<std::uint8_t> chroma_;
};

}  // namespace count_support
