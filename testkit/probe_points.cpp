/*
 * Parks one chosen thread inside the pool so that a test can watch the others. A Hold writes the
 * point and index to stop at into one mutex-guarded state. The probe compares each arrival with
 * it, wakes reached() on a match and sleeps until release(). Arrivals are counted apart from this
 * in atomics, held or not.
 */
#include "probe_points.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kPoints = 8;

struct State {
  std::mutex mutex;
  std::condition_variable changed;
  bool armed = false;
  int point = 0;
  int index = 0;
  bool holding = false;
  bool released = false;
};

State& state() {
  static State s;
  return s;
}

std::array<std::atomic<std::uint64_t>, kPoints> counts{};

}  // namespace

extern "C" __attribute__((visibility("default"))) void vistaloom_pool_probe(int point, int index) {
  if (point >= 0 && point < kPoints) counts[static_cast<std::size_t>(point)].fetch_add(1);
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  // holding stays true after the release, so later threads at the same point pass through until a
  // new Hold resets it.
  if (!s.armed || s.holding || s.point != point || s.index != index) return;
  s.holding = true;
  s.changed.notify_all();
  s.changed.wait(lock, [&] { return s.released; });
  s.armed = false;
}

namespace probe_points {

Hold::Hold(ProbePoint point, int index) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.armed = true;
  s.point = static_cast<int>(point);
  s.index = index;
  s.holding = false;
  s.released = false;
}

Hold::~Hold() {
  // Frees a held thread first; the disarming below covers a hold no thread reached.
  release();
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.armed = false;
}

bool Hold::reached(int seconds) {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  return s.changed.wait_for(lock, std::chrono::seconds(seconds), [&] { return s.holding; });
}

void Hold::release() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.released = true;
  s.changed.notify_all();
}

std::uint64_t count(ProbePoint point) { return counts[static_cast<std::size_t>(point)].load(); }

}  // namespace probe_points
