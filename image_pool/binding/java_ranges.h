// The pool's view of Java bytes (java_bytes.h): a direct buffer as memory, a byte[] region as a
// ByteSource to read frames from or a ByteSink to read frames into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame_readback.h"
#include "image_pool_planes.h"
#include "java_bytes.h"

namespace vistaloom {

// Reads and writes a byte[] through its JavaBytes. A source is read at positions in the array; a
// sink is written at positions from the region's first byte.
class JavaArray final : public ByteSource, public ByteSink {
 public:
  explicit JavaArray(const JavaBytes& bytes) : bytes_(bytes) {}

  void copy(std::size_t offset, std::size_t length, std::uint8_t* dst) const override {
    bytes_.read(offset, length, dst);
  }
  void put(std::size_t offset, const std::uint8_t* src, std::size_t length) const override {
    bytes_.write(bytes_.start() + offset, src, length);
  }

 private:
  const JavaBytes& bytes_;
};

// The range as a plane with the caller's strides and names: its memory, or `array` read from the
// range's start.
inline Plane planeOver(const JavaBytes& bytes, const JavaArray& array, int row_stride,
                       int pixel_stride, const char* name, const char* row_stride_name,
                       const char* pixel_stride_name) {
  Plane plane{bytes.memory(), bytes.size(),    row_stride,       pixel_stride,
              name,           row_stride_name, pixel_stride_name};
  if (plane.data == nullptr) {
    plane.source = &array;
    plane.offset = bytes.start();
  }
  return plane;
}

// The range as one run of a frame's bytes, for the pool's packed intakes (image_pool.h), which
// give it the strides of the frame it holds once they have checked the frame's size.
inline Plane packedOver(const JavaBytes& bytes, const JavaArray& array, const char* name) {
  return planeOver(bytes, array, 0, 0, name, "row stride", "pixel stride");
}

}  // namespace vistaloom
