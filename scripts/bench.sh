#!/usr/bin/env bash
# Measures what the library costs per frame against OpenCV called directly (C++) and against the
# same pipelines written with OpenCV's Java bindings, plus the cost of a no-op call across JNI and
# throughput with several Java threads, then prints one table of the results (how long it takes:
# docs/performance.md).
#   BUILD_DIR     build folder (default: build-bench), configured as a Release build
#   REPETITIONS   repetitions of each C++ benchmark, of which the median counts (default: 10)
#   MIN_TIME      seconds each C++ repetition runs at least (default: 0.25; 4 times that for the
#                 paired benchmarks, which alternate both variants and need more calls)
#   OPENCV_THREADS  OpenCV's worker threads in both benchmarks (default: 1; 0 = OpenCV's choice)
#   COUNT_ARCHES  architectures whose instructions per frame scripts/count.sh counts afterwards
#                 (default: host armhf arm64; empty: none); SIZES, FRAMES and PHOTO pass through
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/packages.sh
source scripts/lib/build.sh

ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}"

build_dir=${BUILD_DIR:-build-bench}
repetitions=${REPETITIONS:-10}
min_time=${MIN_TIME:-0.25}
opencv_threads=${OPENCV_THREADS:-1}

cmake_configure "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVISTALOOM_BUILD_BENCH=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake_build "$build_dir" --target vistaloom_bench vistaloom_bench_jar >/dev/null
if [ ! -f "$build_dir/bench-java.sh" ]; then
  echo "The Java benchmark was not configured: are OpenCV's Java bindings installed?" >&2
  exit 1
fi

results="$build_dir/bench-results"
mkdir -p "$results"

# Two runs, because Google Benchmark's CSV wants the same counters in every row of a file: first
# each variant on its own (times and allocations), then the two alternately (the ratio).
echo "== C++: library against the same OpenCV calls made directly" >&2
common_flags=(--opencv_threads="$opencv_threads" --benchmark_repetitions="$repetitions"
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
  --benchmark_out_format=csv)
"$build_dir/bin/vistaloom_bench" "${common_flags[@]}" --benchmark_filter='/(library|direct)' \
  --benchmark_min_time="$min_time" --benchmark_out="$results/native-variants.csv" >&2
"$build_dir/bin/vistaloom_bench" "${common_flags[@]}" --benchmark_filter=/paired \
  --benchmark_min_time="$(awk -v t="$min_time" 'BEGIN { print 4 * t }')" \
  --benchmark_out="$results/native-paired.csv" >&2

echo "== Java: JNI call cost, library against OpenCV's Java bindings, the whole frame, throughput" >&2
sh "$build_dir/bench-java.sh" --opencv-threads="$opencv_threads" --records="$results/java.tsv" >&2

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
os=$(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-unknown}")
echo
echo "Machine: ${cpu:-unknown CPU}, $(nproc) logical CPUs, ${os}, Linux $(uname -r);" \
  "OpenCV threads: $opencv_threads; $repetitions C++ repetitions of ${min_time} s"
echo
awk -f scripts/lib/bench_table.awk "$results/native-variants.csv" "$results/native-paired.csv" \
  "$results/java.tsv"

if [ -n "${COUNT_ARCHES-host armhf arm64}" ]; then
  echo
  echo "== Instructions per frame" >&2
  # shellcheck disable=SC2086  # a list of words
  scripts/count.sh ${COUNT_ARCHES-host armhf arm64}
fi
