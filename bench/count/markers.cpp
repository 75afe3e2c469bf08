#include "markers.h"

#if defined(VISTALOOM_COUNT_CALLGRIND)
#include <valgrind/callgrind.h>
#endif

// noipa keeps the compiler from inlining, cloning or folding them away (their bodies are empty
// outside callgrind); the empty asm is a barrier that keeps the measured call on its side of them.
// clang has no noipa: noinline does it there, since the barrier already keeps clang from deducing
// anything about the functions that a caller could use instead of the call.
#if defined(__clang__)
#define VISTALOOM_MARKER_KEPT noinline
#else
#define VISTALOOM_MARKER_KEPT noipa
#endif
#define VISTALOOM_MARKER \
  extern "C" __attribute__((VISTALOOM_MARKER_KEPT, used, visibility("default")))

VISTALOOM_MARKER void vistaloom_count_instrument() {
#if defined(VISTALOOM_COUNT_CALLGRIND)
  CALLGRIND_START_INSTRUMENTATION;
#endif
  asm volatile("" ::: "memory");
}

VISTALOOM_MARKER void vistaloom_count_start() {
  asm volatile("" ::: "memory");
#if defined(VISTALOOM_COUNT_CALLGRIND)
  CALLGRIND_TOGGLE_COLLECT;
#endif
}

VISTALOOM_MARKER void vistaloom_count_stop(const char* label) {
#if defined(VISTALOOM_COUNT_CALLGRIND)
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(label);
#else
  (void)label;
#endif
  asm volatile("" ::: "memory");
}
