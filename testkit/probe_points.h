// The tests' side of the frame pool's probe points (image_pool/core/pool_probe.h): probe_points.cpp
// defines the function the pool calls there, so that a test can stop the one thread that reaches
// a point for a frame, look at what the other threads can do meanwhile, and let it go on; and it
// counts every point reached. A program must export that function to the dynamic linker (CMake's
// ENABLE_EXPORTS) for the pool's library to find it.
#pragma once

#include <cstdint>

#include "pool_probe.h"

namespace probe_points {

using vistaloom::ProbePoint;

// Holds the first thread that reaches `point` for frame `index` from now on, until release() or
// the end of the hold. One hold at a time.
class Hold {
 public:
  Hold(ProbePoint point, int index);
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  // Waits until a thread is held there; false if none came within `seconds` (the test then fails
  // instead of hanging), as when the pool's library did not find this program's probe function.
  bool reached(int seconds = 30);
  void release();
};

// How many times any thread reached `point`, for any frame, since the program started.
std::uint64_t count(ProbePoint point);

}  // namespace probe_points
