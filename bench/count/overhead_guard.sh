#!/usr/bin/env bash
# Fails when the library adds more than BOUND instructions per frame to the OpenCV calls it makes,
# in any mode: one counted frame per mode and side at 160x120 under callgrind, after one warm-up.
# The floor is the same OpenCV calls written out directly (for the edge view the in-place calls the
# library makes, not the plain sequence it beats).
# Usage: overhead_guard.sh VALGRIND PROGRAM BOUND OUT_DIR [program arguments...]
set -euo pipefail
valgrind=$1 program=$2 bound=$3 out=$4
shift 4
here=$(dirname "${BASH_SOURCE[0]}")
records=$(bash "$here/callgrind_counts.sh" "$valgrind" "$program" "$out" --sizes=160x120 \
  --frames=1 --warmup=1 "$@" 2>&1) || true
echo "$records" | awk -v bound="$bound" '
  NF == 6 { count[$1, $4] = $6; modes[$1] = 1; next }
  { print; broken = 1 }
  END {
    if (broken || length(modes) == 0) { print "overhead guard: no counts"; exit 1 }
    failed = 0
    for (mode in modes) {
      floor_side = ((mode, "same_calls") in count) ? "same_calls" : "direct"
      added = count[mode, "library"] - count[mode, floor_side]
      printf "%-8s library %d, %s %d: %+d instructions\n", mode, count[mode, "library"], floor_side,
             count[mode, floor_side], added
      if (added > bound) {
        printf "overhead guard: %s exceeds the bound of %d instructions by %d\n", mode, bound,
               added - bound
        failed = 1
      }
    }
    exit failed
  }'
