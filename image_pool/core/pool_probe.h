// Points in a frame's life where a test can stop the thread that reaches them, or count them: a
// test program defines vistaloom_pool_probe (testkit/probe_points.h). The library only refers
// to it, weakly, and exports nothing for it; where nothing defines it, as in an app, its address is
// null and each point costs one test of that address.
#pragma once

extern "C" void vistaloom_pool_probe(int point, int index) __attribute__((weak));

namespace vistaloom {

enum class ProbePoint {
  // An intake of frame `index` has written part of its pixels, in place or into a new frame.
  intakeWriting = 1,
  // Frame `index`'s colour image is about to be converted from its YUV samples.
  colourConverting = 2,
};

inline void probe(ProbePoint point, int index) {
  if (vistaloom_pool_probe != nullptr) vistaloom_pool_probe(static_cast<int>(point), index);
}

}  // namespace vistaloom
