// The frame pool's probe function for a benchmark VM, preloaded beside the allocation counter: it
// counts the colour conversions the pool makes, so that a benchmark can show that a frame used only
// through its grey image never converts. It holds nothing; the tests' probe_points.cpp does that.
#include <atomic>
#include <cstdint>

#include "pool_probe.h"

namespace {
std::atomic<std::uint64_t> colour_conversions{0};
}  // namespace

extern "C" __attribute__((visibility("default"))) void vistaloom_pool_probe(int point, int) {
  if (point == static_cast<int>(vistaloom::ProbePoint::colourConverting)) {
    colour_conversions.fetch_add(1, std::memory_order_relaxed);
  }
}

extern "C" __attribute__((visibility("default"))) std::uint64_t vistaloom_colour_conversions() {
  return colour_conversions.load(std::memory_order_relaxed);
}
