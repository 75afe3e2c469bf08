#!/usr/bin/env bash
# Counts the instructions each pipeline executes per frame, through the library and as the direct
# OpenCV sequence, the whole frame (camera planes to a turned RGBA image) part by part, through
# the library and as the same job in OpenCV's calls, and camera planes to RGBA through the library
# and through CameraX's converter (libyuv), the colour image to RGBA turned by 180° through the
# library and OpenCV, and prints the tables of docs/performance.md.
# Exact counts instead of times: on
# the host with callgrind, on ARM under qemu user-mode emulation with the project's counting plugin
# (bench/count/qemu). OpenCV runs on one thread.
#
# Usage: scripts/count.sh [ARCH...]     ARCH: host, armhf, arm64 (default: all three)
#   SIZES   frame sizes of the pipelines (default: 640x480,1280x720; empty: none)
#   FRAMES  counted frames per mode and side, after one warm-up (default: 10)
#   PHOTO   a photograph (JPEG or binary PPM) counted as a second scene, scaled to each size
#   FRAME_SIZES   sizes of the whole frame, of the camera RGBA rows and of the 180° rows (default:
#                 640x480,1280x720,1920x1080; empty: none)
#   FRAME_FRAMES  counted whole frames per mode and side, and frames of those rows (default: 3)
# Everything is built in build-count/ (host) and build-ARCH/count/ (cross); records stay in
# build-count/counts/.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
source scripts/lib/packages.sh
source scripts/lib/arches.sh
source scripts/lib/build.sh

arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=(host armhf arm64)
sizes=${SIZES-640x480,1280x720}
frames=${FRAMES:-10}
frame_sizes=${FRAME_SIZES-640x480,1280x720,1920x1080}
frame_frames=${FRAME_FRAMES:-3}
results=build-count/counts
mkdir -p "$results"
rm -f "$results"/*.records

photo_args=()
if [ -n "${PHOTO:-}" ]; then
  case "$PHOTO" in
    *.ppm) cp "$PHOTO" "$results/photo.ppm" ;;
    *)
      ensure_packages "${VISTALOOM_PHOTO_PACKAGES[@]}"
      djpeg -pnm "$PHOTO" >"$results/photo.ppm"
      ;;
  esac
  photo_args=(--photo="$repo/$results/photo.ppm")
fi

# Release builds of the counting program alone (bench/ configured, only its target built): no
# tests, no Java.
count_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVISTALOOM_BUILD_JAVA=OFF
  -DVISTALOOM_BUILD_BENCH=ON)

# One counting process per architecture, size and kind (the pipelines, the whole frame), all at
# once: each is single-threaded. Each run is NAME followed by the counting program's arguments.
pids=()
runs=()
for size in ${sizes//,/ }; do runs+=("$size --sizes=$size --frames=$frames"); done
for size in ${frame_sizes//,/ }; do
  runs+=("frame-$size --whole-frame --sizes=$size --frames=$frame_frames")
  runs+=("camera-$size --camera-rgba --sizes=$size --frames=$frame_frames")
  runs+=("half-$size --half-turn --sizes=$size --frames=$frame_frames")
done
count_host() {
  ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}"
  cmake_configure build-count "${count_options[@]}" >/dev/null
  cmake_build build-count --target vistaloom_count >/dev/null
  local run name args
  for run in "${runs[@]}"; do
    read -r name args <<<"$run"
    # shellcheck disable=SC2086  # args is a list of words
    (bash bench/count/callgrind_counts.sh "$(command -v valgrind)" build-count/bin/vistaloom_count \
      "build-count/callgrind-$name" $args "${photo_args[@]}" |
      sed 's/^/x86-64 /' >"$results/host-$name.records") &
    pids+=($!)
  done
}

# A cross architecture: Debian's GNU cross compiler (the counts of docs/performance.md are its
# code), the sysroot and toolchain file of scripts/test-cross.sh, qemu.
count_cross() {
  local arch=$1
  [ "$arch" = aarch64 ] && arch=arm64
  cross_arch "$arch" || {
    echo "count.sh: unknown architecture $arch (host, armhf, arm64)" >&2
    exit 2
  }
  ensure_packages "$CROSS_GNU_PACKAGE" "${VISTALOOM_COUNT_CROSS_PACKAGES[@]}"
  local out=build-$arch qemu=$CROSS_QEMU sysroot=$repo/build-$arch/sysroot
  bash scripts/cross-sysroot.sh "$arch" "$out" >/dev/null
  cmake_configure "$out/count" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-cross.cmake \
    -DVISTALOOM_CROSS_ARCH="$arch" -DVISTALOOM_CROSS_COMPILER=gnu \
    -DVISTALOOM_CROSS_SYSROOT="$sysroot" "${count_options[@]}" >/dev/null
  cmake_build "$out/count" --target vistaloom_count >/dev/null
  # The plugin runs inside qemu, so it is built for the host, against the API header of its own.
  gcc -std=c11 -O2 -shared -fPIC -Wall -Wextra -Wpedantic -Werror -o "$out/count/insn_count.so" \
    bench/count/qemu/insn_count.c
  local run name args
  for run in "${runs[@]}"; do
    read -r name args <<<"$run"
    (
      # shellcheck disable=SC2086  # args is a list of words
      "$qemu" -L "$sysroot" -plugin "$out/count/insn_count.so,out=$out/count/$name.counts" \
        "$out/count/bin/vistaloom_count" $args "${photo_args[@]}" >"$out/count/$name.labels"
      if [ "$(wc -l <"$out/count/$name.labels")" -ne "$(wc -l <"$out/count/$name.counts")" ]; then
        echo "count.sh: $arch $name: $(wc -l <"$out/count/$name.counts") counts for" \
          "$(wc -l <"$out/count/$name.labels") calls" >&2
        exit 1
      fi
      paste -d' ' "$out/count/$name.labels" "$out/count/$name.counts" | sed "s/^/$arch /" \
        >"$results/$arch-$name.records"
    ) &
    pids+=($!)
  done
}

for arch in "${arches[@]}"; do
  if [ "$arch" = host ]; then count_host; else count_cross "$arch"; fi
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -eq 0 ] || exit 1

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
echo "Machine: ${cpu:-unknown CPU}; OpenCV $(pkg-config --modversion opencv4 2>/dev/null || echo 4)," \
  "1 thread; $frames frames per mode and side after one warm-up; $(valgrind --version 2>/dev/null)," \
  "$(qemu-arm --version 2>/dev/null | head -n 1)"
echo
cat "$results"/*.records | awk -f scripts/lib/count_table.awk
