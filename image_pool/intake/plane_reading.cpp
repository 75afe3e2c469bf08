/*
 * Hides where a plane's bytes live: a non-null data pointer means memory, otherwise the source is
 * read from the plane's offset. No bounds are checked here, so callers must stay inside the plane.
 */
#include "plane_reading.h"

#include <cstring>

namespace vistaloom {

Plane advanced(Plane plane, std::size_t bytes) {
  if (plane.data != nullptr) {
    plane.data += bytes;
  } else {
    plane.offset += bytes;
  }
  // The size is unsigned, so `bytes` must not exceed it, or it wraps to a huge value.
  plane.size -= bytes;
  return plane;
}

bool startsAfter(const Plane& later, const Plane& earlier, std::size_t bytes) {
  if (earlier.data != nullptr) return later.data == earlier.data + bytes;
  return later.data == nullptr && later.source == earlier.source &&
         later.offset == earlier.offset + bytes;
}

void copyBytes(const Plane& plane, std::size_t from, std::size_t length, std::uint8_t* dst) {
  if (plane.data != nullptr) {
    std::memcpy(dst, plane.data + from, length);
  } else {
    plane.source->copy(plane.offset + from, length, dst);
  }
}

const std::uint8_t* bytesAt(const Plane& plane, std::size_t from, std::size_t length,
                            Stage& stage) {
  if (plane.data != nullptr) return plane.data + from;
  plane.source->copy(plane.offset + from, length, stage.data());
  return stage.data();
}

int samplesPerPiece(const Plane& plane) {
  // Stride 3 gives 16383 / 3 + 1 = 5462 samples, spanning 5461 * 3 + 1 = 16384 bytes, exactly a
  // stage.
  return static_cast<int>((kStageBytes - 1) / static_cast<std::size_t>(plane.pixel_stride) + 1);
}

}  // namespace vistaloom
