// The allocation counter as a library to preload into a Java VM (LD_PRELOAD), where no executable
// of ours could replace the allocator: its malloc and operator new then come first in the dynamic
// linker's search, for the VM and every library it loads. The benchmark's native helper finds this
// function with dlsym; when it is missing, the counter is not loaded.
#include <cstdint>

#include "alloc_counter.h"

extern "C" __attribute__((visibility("default"))) std::uint64_t vistaloom_large_allocations() {
  return alloc_counter::now().large;
}
