// One plane of a camera image as it lies in the caller's memory: where it starts, how many bytes
// may be read from there, and how far apart its rows and its samples are. Camera planes are often
// padded (a row stride larger than the row) and interleaved (a pixel stride of 2), and the buffer
// behind one may end right after its last sample, so a plane is read only where its samples are.
// Part of the frame pool's public interface, beside image_pool.h.
#pragma once

#include <cstddef>
#include <cstdint>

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

// How many bytes a source that holds one frame back to back must have: a Java array holds exactly
// one frame, a buffer may go on past it.
enum class SourceSize { exact, atLeast };

// A YUV 4:2:0 frame: Y at full size, U and V at half the width and half the height.
struct Yuv420Planes {
  Plane y;
  Plane u;
  Plane v;
};

}  // namespace vistaloom
