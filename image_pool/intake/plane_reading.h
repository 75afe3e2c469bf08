// Reading a plane's bytes wherever they are: memory the pool reads in place, or a ByteSource that
// hands out copies (image_pool_planes.h). Every read of a plane's samples goes through here, so the
// intake code is written once for both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image_pool_planes.h"

namespace vistaloom {

// The same plane with its first byte `bytes` further on, and that many fewer bytes.
Plane advanced(Plane plane, std::size_t bytes);

// Whether `later`'s first byte is `bytes` after `earlier`'s, in the same memory or source.
bool startsAfter(const Plane& later, const Plane& earlier, std::size_t bytes);

// Copies `length` bytes from byte `from` of the plane (counted from its first byte) into dst.
void copyBytes(const Plane& plane, std::size_t from, std::size_t length, std::uint8_t* dst);

// Where a source's bytes wait while they are rearranged: small enough for any thread's stack,
// large enough that a few rows of a frame fit at once.
constexpr std::size_t kStageBytes = 16384;
using Stage = std::array<std::uint8_t, kStageBytes>;

// `length` (at most kStageBytes) bytes from byte `from` of the plane: in place when the plane is in
// memory, otherwise copied into `stage`.
const std::uint8_t* bytesAt(const Plane& plane, std::size_t from, std::size_t length, Stage& stage);

// How many samples of one row bytesAt can give at once, their first to their last byte.
int samplesPerPiece(const Plane& plane);

}  // namespace vistaloom
