// For executables that define the C allocator's entry points themselves (alloc_counter.cpp,
// failing_allocator.cpp): an executable's exported definitions come first in the dynamic linker's
// search, so calls from OpenCV, libstdc++ and the project's own shared libraries land there too,
// provided the target is linked with ENABLE_EXPORTS. The replacements forward to glibc's own
// allocator through its __libc_* names, which are part of glibc's ABI.
#pragma once

#include <cstddef>

#define VISTALOOM_ALLOCATOR_EXPORT __attribute__((visibility("default")))

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}
