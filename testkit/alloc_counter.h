// Counts heap allocations made anywhere in the process that links it (the benchmarks, and the
// frame pool's allocation test), on any thread. OpenCV allocates image buffers through
// cv::fastMalloc, which calls posix_memalign or malloc rather than operator new, so both the C
// allocator and the global operator new are replaced (alloc_counter.cpp) and counted separately.
#pragma once

#include <cstdint>

namespace alloc_counter {

// An image-sized block: a 128x128 grey image and up, far above anything but pixel buffers.
constexpr std::uint64_t kLargeBytes = 64 * 1024;

struct Counts {
  std::uint64_t c_allocs = 0;    // malloc, calloc, realloc, posix_memalign, aligned_alloc, ...
  std::uint64_t new_allocs = 0;  // every form of the global operator new
  std::uint64_t bytes = 0;       // bytes requested by both
  std::uint64_t large = 0;       // of all of them, the blocks of kLargeBytes or more

  std::uint64_t total() const { return c_allocs + new_allocs; }
};

Counts now();
Counts operator-(const Counts& after, const Counts& before);
Counts& operator+=(Counts& sum, const Counts& more);

// Whether the replacements really receive the process's allocations, including those made inside
// OpenCV's shared libraries; if the linker bound them elsewhere every count would read 0.
bool active();

}  // namespace alloc_counter
