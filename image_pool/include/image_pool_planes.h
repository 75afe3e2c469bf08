// One plane of a camera image as it lies in the caller's memory: where it starts, how many bytes
// may be read from there, and how far apart its rows and its samples are. Camera planes are often
// padded (a row stride larger than the row) and interleaved (a pixel stride of 2), and the buffer
// behind one may end right after its last sample, so a plane is read only where its samples are.
// Part of the frame pool's public interface, beside image_pool.h, with the rule of what a plane
// must hold, which the pool checks at intake and the processor where it reads a plane in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vistaloom {

// Bytes that cannot be read in place, such as a Java array, which the VM may move at any time: the
// pool asks for copies of ranges of them, straight into its own buffers where the layout allows,
// otherwise in small pieces through a buffer on its stack.
class ByteSource {
 public:
  // Copies `length` bytes from byte `offset` of the source on into `dst`.
  virtual void copy(std::size_t offset, std::size_t length, std::uint8_t* dst) const = 0;

 protected:
  ~ByteSource() = default;
};

// What a YUV frame's samples mean, which decides its colours. Cameras and the platform's own
// decoders (CameraX's RGBA output, the NV21 to JPEG path) take camera frames as full range, JFIF's
// BT.601: Y and chroma from 0 to 255. Video decoders give studio range: Y from 16 to 235, chroma
// from 16 to 240. The grey image is the Y plane whichever it is.
enum class YuvRange { full, studio };

struct Plane {
  // The plane's first byte in memory, or null when `source` holds the bytes.
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;  // bytes readable from the first byte on
  int row_stride = 0;    // bytes from the start of one row to the start of the next
  int pixel_stride = 1;  // bytes from one sample of a row to the next
  // How the caller calls the plane and its strides, for error messages.
  const char* name = "plane";
  const char* row_stride_name = "row stride";
  const char* pixel_stride_name = "pixel stride";
  // With data null: the plane's first byte is byte `offset` of `source`. Two planes that share a
  // source share its bytes, as two planes of the same memory do.
  const ByteSource* source = nullptr;
  std::size_t offset = 0;
};

// An RGBA pixel, as the pool takes it in and writes it out: R, G, B and A, one byte each.
constexpr int kRgbaPixelBytes = 4;

// An NV21 frame is height rows of Y samples, then height / 2 rows of interleaved V and U samples,
// all width bytes long: height / 2 * 3 rows in all (height is even).
inline int nv21Rows(int height) { return height / 2 * 3; }
inline int nv21Height(int rows) { return rows / 3 * 2; }
// Its bytes; width and height below 2^31 each (checkFrameSize first), so no product can wrap.
inline std::uint64_t nv21Bytes(int width, int height) {
  return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) / 2 * 3;
}

// How many bytes a source that holds one frame back to back must have: a Java array holds exactly
// one frame, a buffer may go on past it.
enum class SourceSize { exact, atLeast };

// Bytes from a plane's first sample to the end of its last: (rows - 1) * row_stride
// + (cols - 1) * pixel_stride + sample_bytes, never rows * row_stride, because a camera buffer may
// end right after its last sample. All arguments must be positive.
inline std::uint64_t planeExtent(int rows, int cols, int row_stride, int pixel_stride,
                                 int sample_bytes) {
  // Each product is below 2^62 and the sum below 2^63 + 2^31.
  return static_cast<std::uint64_t>(rows - 1) * static_cast<std::uint64_t>(row_stride) +
         static_cast<std::uint64_t>(cols - 1) * static_cast<std::uint64_t>(pixel_stride) +
         static_cast<std::uint64_t>(sample_bytes);
}

// The plane must hold rows x cols samples of sample_bytes each: a pixel stride of at least 1 (and
// at least sample_bytes), a row stride of at least one row, and enough bytes for its extent.
inline void checkPlane(const Plane& plane, int rows, int cols, int sample_bytes) {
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

// A YUV 4:2:0 frame: Y at full size, U and V at half the width and half the height.
struct Yuv420Planes {
  Plane y;
  Plane u;
  Plane v;
};

}  // namespace vistaloom
