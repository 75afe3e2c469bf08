// Replaces the C allocator's entry points and the global operator new and delete in the executable
// that links it (libc_allocator.h says how that reaches every library). Each one counts and
// forwards to glibc's own allocator; operator new goes there directly, so an allocation is counted
// once, under the entry it came in by.
#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <malloc.h>
#include <opencv2/core.hpp>

#include "libc_allocator.h"

namespace {

std::atomic<std::uint64_t> c_allocs{0};
std::atomic<std::uint64_t> new_allocs{0};
std::atomic<std::uint64_t> bytes{0};
std::atomic<std::uint64_t> large{0};

void countBytes(std::size_t size) {
  bytes.fetch_add(size, std::memory_order_relaxed);
  if (size >= alloc_counter::kLargeBytes) large.fetch_add(1, std::memory_order_relaxed);
}

void countC(std::size_t size) {
  c_allocs.fetch_add(1, std::memory_order_relaxed);
  countBytes(size);
}

void* newBlock(std::size_t size, std::size_t alignment) {
  new_allocs.fetch_add(1, std::memory_order_relaxed);
  countBytes(size);
  if (size == 0) size = 1;
  return alignment <= alignof(std::max_align_t) ? __libc_malloc(size)
                                                : __libc_memalign(alignment, size);
}

void* newOrThrow(std::size_t size, std::size_t alignment) {
  void* block = newBlock(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

extern "C" {

VISTALOOM_ALLOCATOR_EXPORT void* malloc(std::size_t size) noexcept {
  countC(size);
  return __libc_malloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void* calloc(std::size_t count, std::size_t size) noexcept {
  countC(count * size);
  return __libc_calloc(count, size);
}

// Every realloc counts as an allocation: it may move the block, and a caller cannot tell.
VISTALOOM_ALLOCATOR_EXPORT void* realloc(void* block, std::size_t size) noexcept {
  countC(size);
  return __libc_realloc(block, size);
}

VISTALOOM_ALLOCATOR_EXPORT int posix_memalign(void** out, std::size_t alignment,
                                              std::size_t size) noexcept {
  countC(size);
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

VISTALOOM_ALLOCATOR_EXPORT void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  countC(size);
  return __libc_memalign(alignment, size);
}

VISTALOOM_ALLOCATOR_EXPORT void* memalign(std::size_t alignment, std::size_t size) noexcept {
  countC(size);
  return __libc_memalign(alignment, size);
}

VISTALOOM_ALLOCATOR_EXPORT void* valloc(std::size_t size) noexcept {
  countC(size);
  return __libc_valloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void* pvalloc(std::size_t size) noexcept {
  countC(size);
  return __libc_pvalloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"

VISTALOOM_ALLOCATOR_EXPORT void* operator new(std::size_t size) { return newOrThrow(size, 0); }
VISTALOOM_ALLOCATOR_EXPORT void* operator new[](std::size_t size) { return newOrThrow(size, 0); }
VISTALOOM_ALLOCATOR_EXPORT void* operator new(std::size_t size, std::align_val_t alignment) {
  return newOrThrow(size, static_cast<std::size_t>(alignment));
}
VISTALOOM_ALLOCATOR_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment) {
  return newOrThrow(size, static_cast<std::size_t>(alignment));
}
VISTALOOM_ALLOCATOR_EXPORT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return newBlock(size, 0);
}
VISTALOOM_ALLOCATOR_EXPORT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return newBlock(size, 0);
}
VISTALOOM_ALLOCATOR_EXPORT void* operator new(std::size_t size, std::align_val_t alignment,
                                              const std::nothrow_t&) noexcept {
  return newBlock(size, static_cast<std::size_t>(alignment));
}
VISTALOOM_ALLOCATOR_EXPORT void* operator new[](std::size_t size, std::align_val_t alignment,
                                                const std::nothrow_t&) noexcept {
  return newBlock(size, static_cast<std::size_t>(alignment));
}

VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block) noexcept { __libc_free(block); }
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block) noexcept { __libc_free(block); }
VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block, std::size_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block, std::size_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block, std::align_val_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block, std::align_val_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block, std::size_t,
                                                std::align_val_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block, std::size_t,
                                                  std::align_val_t) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block, const std::nothrow_t&) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete(void* block, std::align_val_t,
                                                const std::nothrow_t&) noexcept {
  __libc_free(block);
}
VISTALOOM_ALLOCATOR_EXPORT void operator delete[](void* block, std::align_val_t,
                                                  const std::nothrow_t&) noexcept {
  __libc_free(block);
}

namespace alloc_counter {

Counts now() {
  Counts counts;
  counts.c_allocs = c_allocs.load(std::memory_order_relaxed);
  counts.new_allocs = new_allocs.load(std::memory_order_relaxed);
  counts.bytes = bytes.load(std::memory_order_relaxed);
  counts.large = large.load(std::memory_order_relaxed);
  return counts;
}

Counts operator-(const Counts& after, const Counts& before) {
  Counts diff;
  diff.c_allocs = after.c_allocs - before.c_allocs;
  diff.new_allocs = after.new_allocs - before.new_allocs;
  diff.bytes = after.bytes - before.bytes;
  diff.large = after.large - before.large;
  return diff;
}

Counts& operator+=(Counts& sum, const Counts& more) {
  sum.c_allocs += more.c_allocs;
  sum.new_allocs += more.new_allocs;
  sum.bytes += more.bytes;
  sum.large += more.large;
  return sum;
}

bool active() {
  // Both probes allocate inside libopencv_core.so, the way the pipelines do: an image buffer
  // through cv::fastMalloc, and a string too long for the small-string buffer through operator new.
  const Counts before = now();
  { cv::Mat probe(16, 16, CV_8UC1); }
  const Counts after_mat = now();
  { const std::string probe = cv::format("%64s", ""); }
  const Counts after_string = now();
  return after_mat.c_allocs > before.c_allocs && after_string.new_allocs > after_mat.new_allocs;
}

}  // namespace alloc_counter
