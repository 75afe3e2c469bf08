#!/usr/bin/env bash
# The whole test suite (C++ and Java) on ARM: cross-compiled with Debian's cross toolchain against a
# sysroot of Debian's libraries for that architecture, run under qemu user-mode emulation. The JNI
# library is loaded by that architecture's JVM, so handles have the target's address width and
# exceptions unwind through the target's unwinder across OpenCV's library boundary.
#
# Usage: scripts/test-cross.sh ARCH [ctest arguments...]
#   ARCH  armhf (32-bit, as on armeabi-v7a devices) or arm64 (64-bit, as on arm64-v8a devices)
# arm64 is compiled with clang 19 and linked with lld 19, as the NDK builds arm64-v8a (the cross g++
# provides the C++ library); armhf with the GNU cross toolchain. VISTALOOM_CROSS_COMPILER=gnu or
# clang overrides that choice.
# Installs only host packages (the cross compiler and qemu) and never adds an architecture to the
# host's dpkg. Everything else lives in build-ARCH/, which is reused on the next run.
# The build is a Release one, since debug information would only make the cross builds slower,
# and each GoogleTest program is one ctest entry, since every process starts slowly under qemu.
# The Java tests that run long are shortened, because emulation is slow, and a 32-bit process
# cannot hold as many unclosed pools as the host run makes (the counts: docs/testing.md, "The ARM
# runs"); VISTALOOM_SOAK_ITERATIONS overrides the soak's.
set -euo pipefail

arch=${1:?usage: test-cross.sh armhf|arm64 [ctest arguments...]}
shift
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
source scripts/lib/arches.sh
source scripts/lib/packages.sh
source scripts/lib/build.sh
cross_arch "$arch" || {
  echo "test-cross: unknown architecture '$arch' (armhf or arm64)" >&2
  exit 2
}
toolchain=${VISTALOOM_CROSS_COMPILER:-$CROSS_COMPILER}
out=build-$arch

# Host packages only; the target's libraries come from the sysroot.
toolchain_packages=()
if [[ $toolchain == clang ]]; then
  toolchain_packages=("${VISTALOOM_CLANG_PACKAGES[@]}")
fi
timed "host packages" ensure_packages "$CROSS_GNU_PACKAGE" "${toolchain_packages[@]}" \
  "${VISTALOOM_CROSS_PACKAGES[@]}"

timed "sysroot" bash scripts/cross-sysroot.sh "$arch" "$out"
sysroot=$repo/$out/sysroot

qemu=$(command -v "$CROSS_QEMU")
target_java=$sysroot/$CROSS_JVM/bin/java
emulated=(-DVISTALOOM_SOAK_ITERATIONS="${VISTALOOM_SOAK_ITERATIONS:-10000}"
  -DVISTALOOM_UNCLOSED_POOLS=200 -DVISTALOOM_UNCLOSED_PROCESSORS=500000 -DVISTALOOM_RACE_TRIES=300)
cross_build=$out/build-$toolchain
# CMake's own output goes to a log, shown only when configuring fails.
configure_and_build_cross() {
  cmake_configure "$cross_build" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/linux-cross.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVISTALOOM_GTEST_PER_CASE=OFF \
    -DVISTALOOM_CROSS_ARCH="$arch" -DVISTALOOM_CROSS_COMPILER="$toolchain" \
    -DVISTALOOM_CROSS_SYSROOT="$sysroot" \
    -DVISTALOOM_TEST_JAVA="$qemu;-L;$sysroot;$target_java" \
    -DVISTALOOM_TEST_JAVA_ARCH="$CROSS_JAVA_ARCH" "${emulated[@]}" >"$out/configure.log" || {
    cat "$out/configure.log"
    exit 1
  }
  cmake_build "$cross_build"
}
timed "cross build ($toolchain)" configure_and_build_cross

timed "tests under qemu" run_ctest "$cross_build" "$@"
print_timings "test-$arch steps"
