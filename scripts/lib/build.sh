# shellcheck shell=bash
# Sourced by the scripts: configuring, building and testing a build folder the one way they all do,
# and timing the steps of a long run. Paths are taken from the repository's root, which the scripts
# that configure change to first.

# As many compile and test jobs as the machine has CPUs; 2 where nproc cannot tell.
BUILD_JOBS=$(nproc 2>/dev/null || echo 2)

# cmake_configure DIR [CMAKE_ARGS...]: configures DIR from the repository with warnings as errors.
cmake_configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVISTALOOM_WERROR=ON "$@"
}

# cmake_build DIR [BUILD_ARGS...]: builds DIR (every target, or those of --target) on every CPU.
cmake_build() {
  local dir=$1
  shift
  cmake --build "$dir" --parallel "$BUILD_JOBS" "$@"
}

# A command that ctest runs under, such as setarch, for run_ctest; empty: ctest runs as it is.
CTEST_LAUNCHER=()

# run_ctest DIR [CTEST_ARGS...]: runs DIR's ctest entries in parallel, showing the output of those
# that fail.
run_ctest() {
  local dir=$1
  shift
  "${CTEST_LAUNCHER[@]}" ctest --test-dir "$dir" --output-on-failure --parallel "$BUILD_JOBS" "$@"
}

# configure_and_build DIR [CMAKE_ARGS...]
configure_and_build() {
  cmake_configure "$@"
  cmake_build "$1"
}

# build_and_test DIR [CMAKE_ARGS...] [-- CTEST_ARGS...]: configures, builds and runs the tests.
build_and_test() {
  local dir=$1
  shift
  local cmake_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    cmake_args+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  configure_and_build "$dir" "${cmake_args[@]}"
  run_ctest "$dir" "$@"
}

# timed NAME COMMAND...: announces NAME, runs COMMAND and keeps how long it took for print_timings.
# A failing COMMAND stops a script under set -e with what it returned.
TIMINGS=()
timed() {
  local name=$1
  shift
  local start=$SECONDS
  echo "== $name" >&2
  "$@"
  TIMINGS+=("$(printf '%-34s %4ds' "$name" $((SECONDS - start)))")
}

# print_timings TITLE: what each timed step took, and the whole script so far.
print_timings() {
  echo "== $1 took:" >&2
  printf '   %s\n' "${TIMINGS[@]}" "$(printf '%-34s %4ds' "all" "$SECONDS")" >&2
}
