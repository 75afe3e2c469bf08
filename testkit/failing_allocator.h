// Fault injection for the heap: the test executable defines the C allocator's entry points itself
// (failing_allocator.cpp), so every allocation of the process passes through them, OpenCV's image
// buffers (cv::fastMalloc, that is posix_memalign) and the global operator new (which calls malloc)
// included. Nothing fails until a thread arms it, and then only the chosen allocation of that
// thread.
#pragma once

#include <cstdint>

namespace failing_allocator {

// From now on, counts the calling thread's allocations and fails the n-th one (1-based): malloc,
// calloc, realloc, aligned_alloc, memalign, valloc and pvalloc return null, posix_memalign ENOMEM.
// n = 0 fails none and only counts.
void arm(std::uint64_t n);

// Stops counting and failing on the calling thread; returns how many allocations it made since
// arm().
std::uint64_t disarm();

// Whether the armed failure has happened on the calling thread since arm().
bool fired();

}  // namespace failing_allocator
