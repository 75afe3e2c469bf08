#!/usr/bin/env bash
# Runs the C++ tests under the sanitizers and fuzzes the frame intake. Any report fails the run:
#   1. clang, AddressSanitizer + UndefinedBehaviorSanitizer with leak detection: the whole C++ suite,
#      the committed fuzz corpus, then the frame fuzzer for FUZZ_SECONDS (default 60; 0 skips it).
#   2. gcc, ThreadSanitizer: the whole C++ suite, including the concurrency tests.
# The Java tests are not run here: the VM does not run under these sanitizers. Build folders:
# ASAN_BUILD_DIR (default build-asan) and TSAN_BUILD_DIR (default build-tsan).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/packages.sh
source scripts/lib/build.sh

ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}" "${VISTALOOM_SANITIZER_PACKAGES[@]}"

asan_dir=${ASAN_BUILD_DIR:-build-asan}
tsan_dir=${TSAN_BUILD_DIR:-build-tsan}
fuzz_seconds=${FUZZ_SECONDS:-60}

# A report stops the process at once with a non-zero status, never a warning to scroll past.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=23:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=24
# OpenCV and the TBB thread pool it runs its loops on are not instrumented, so ThreadSanitizer cannot
# see how TBB hands work between its threads and would report every hand-over as a race.
# ignore_noninstrumented_modules keeps the checks to accesses made by instrumented code: ours, the
# tests' and the inlined OpenCV headers' (cv::Mat reference counts), which is where our races would be.
export TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1:ignore_noninstrumented_modules=1
if [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

# No Java (the VM), and no benchmarks: they time rather than test, and their allocation counter
# replaces malloc, which the sanitizers' own allocator must own. One ctest entry per test program:
# a sanitized process is slow to start.
sanitized=(-DVISTALOOM_BUILD_JAVA=OFF -DVISTALOOM_BUILD_BENCH=OFF -DVISTALOOM_GTEST_PER_CASE=OFF)

fuzz() {
  # New inputs go to a working corpus in the build folder; the committed seeds are only read. A
  # finding is written to fuzz-findings/ and stops the run.
  mkdir -p "$asan_dir/fuzz-corpus" "$asan_dir/fuzz-findings"
  if ! "$asan_dir/bin/frame_fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$asan_dir/fuzz-findings/" \
    "$asan_dir/fuzz-corpus" tests/fuzz/corpus; then
    echo "The frame fuzzer found an input that fails; it is in $asan_dir/fuzz-findings/." >&2
    echo "Fix the cause, add the input to tests/fuzz/corpus and a GoogleTest case reproducing it." >&2
    return 1
  fi
}

timed "asan+ubsan: build (clang)" configure_and_build "$asan_dir" "${sanitized[@]}" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVISTALOOM_SANITIZE=address,undefined -DVISTALOOM_BUILD_FUZZERS=ON
timed "asan+ubsan: C++ tests and corpus" run_ctest "$asan_dir"
if [ "$fuzz_seconds" -gt 0 ]; then
  timed "asan+ubsan: fuzz ${fuzz_seconds}s" fuzz
fi

timed "tsan: build (gcc)" configure_and_build "$tsan_dir" "${sanitized[@]}" \
  -DCMAKE_CXX_COMPILER=g++ -DVISTALOOM_SANITIZE=thread
# gcc 12's ThreadSanitizer stops at start-up ("unexpected memory mapping") on kernels that randomise
# addresses over more bits than it knows; without address randomisation it runs.
if ! "$tsan_dir/bin/image_pool_test" --gtest_list_tests >/dev/null 2>&1; then
  echo "ThreadSanitizer cannot start here; running the tests without address randomisation" >&2
  CTEST_LAUNCHER=(setarch "$(uname -m)" -R)
fi
timed "tsan: C++ tests" run_ctest "$tsan_dir"

print_timings "sanitizer steps"
