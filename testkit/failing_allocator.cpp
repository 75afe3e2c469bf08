// Replaces the C allocator's entry points in the executable that links it (libc_allocator.h says
// how that reaches every library); each fails when armed to, and otherwise forwards to glibc.
#include "failing_allocator.h"

#include <cerrno>
#include <cstddef>

#include <malloc.h>

#include "libc_allocator.h"

namespace {

// Plain thread-locals of the executable live in its static TLS block: reading them never
// allocates, which matters inside malloc.
thread_local bool armed = false;
thread_local bool has_fired = false;
thread_local std::uint64_t fail_at = 0;
thread_local std::uint64_t count = 0;

// Whether this allocation is the one to fail.
bool failNow() {
  if (!armed) return false;
  ++count;
  if (count != fail_at) return false;
  has_fired = true;
  return true;
}

}  // namespace

extern "C" {

VISTALOOM_ALLOCATOR_EXPORT void* malloc(std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_malloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void* calloc(std::size_t n, std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_calloc(n, size);
}

VISTALOOM_ALLOCATOR_EXPORT void* realloc(void* block, std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_realloc(block, size);
}

VISTALOOM_ALLOCATOR_EXPORT int posix_memalign(void** out, std::size_t alignment,
                                              std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  if (failNow()) return ENOMEM;
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

VISTALOOM_ALLOCATOR_EXPORT void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_memalign(alignment, size);
}

VISTALOOM_ALLOCATOR_EXPORT void* memalign(std::size_t alignment, std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_memalign(alignment, size);
}

VISTALOOM_ALLOCATOR_EXPORT void* valloc(std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_valloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void* pvalloc(std::size_t size) noexcept {
  return failNow() ? nullptr : __libc_pvalloc(size);
}

VISTALOOM_ALLOCATOR_EXPORT void free(void* block) noexcept { __libc_free(block); }

}  // extern "C"

namespace failing_allocator {

void arm(std::uint64_t n) {
  count = 0;
  fail_at = n;
  has_fired = false;
  armed = true;
}

std::uint64_t disarm() {
  armed = false;
  return count;
}

bool fired() { return has_fired; }

}  // namespace failing_allocator
