#!/usr/bin/env bash
# Runs the counting program under callgrind and prints one record per measured call:
#   MODE SIZE SCENE SIDE FRAME INSTRUCTIONS
# Collection is off at start and only the markers switch it on around each call; each call ends in
# a dump of its own, which carries the call's label, so the records need no pairing up.
# Usage: callgrind_counts.sh VALGRIND PROGRAM OUT_DIR [program arguments...]
set -euo pipefail
valgrind=$1 program=$2 out=$3
shift 3
rm -rf "$out"
mkdir -p "$out"
if ! "$valgrind" --tool=callgrind --collect-atstart=no --instr-atstart=no \
  --callgrind-out-file="$out/callgrind.out" "$program" "$@" >"$out/labels" 2>"$out/valgrind.log"; then
  echo "callgrind_counts: cannot run $program under callgrind:" >&2
  tail -n 20 "$out/valgrind.log" >&2
  exit 1
fi
# The dumps are numbered in the order of the calls; the last file, without a number, holds what ran
# after the last call and is not a measurement.
find "$out" -name 'callgrind.out.*' | sort -t. -k3 -n | while read -r dump; do
  awk '/^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); label = $0 }
       /^(summary|totals):/ { count = $2 }
       END { if (label != "" && count != "") print label, count }' "$dump"
done >"$out/records"
if [ "$(wc -l <"$out/records")" -ne "$(wc -l <"$out/labels")" ]; then
  echo "callgrind_counts: no counts for some calls: $(wc -l <"$out/records") dumps," \
    "$(wc -l <"$out/labels") calls" >&2
  exit 1
fi
cat "$out/records"
