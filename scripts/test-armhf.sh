#!/usr/bin/env bash
# The whole test suite (C++ and Java) on 32-bit ARM: cross-compiled with Debian's armhf toolchain
# against a sysroot of Debian's armhf libraries, run under qemu user-mode emulation. The JNI
# library is loaded by the armhf JVM, so handles are 32-bit addresses and exceptions unwind
# through the ARM unwinder across OpenCV's library boundary, as on an armeabi-v7a device.
#
# Usage: scripts/test-armhf.sh [ctest arguments...]
# Installs only host packages (the cross compiler and qemu) and never adds an architecture to the
# host's dpkg. Everything else lives in build-armhf/, which is reused on the next run.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
out=build-armhf
jobs=$(nproc)
started=$SECONDS
phase_start=$SECONDS
phase() {
  echo "test-armhf: $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

# Host packages only: the cross compiler, qemu, and what the build needs on the host side (CMake,
# javac for the jars, JUnit for the Java tests). The armhf libraries come from the sysroot.
source scripts/lib/packages.sh
ensure_packages g++-arm-linux-gnueabihf qemu-user make cmake binutils openjdk-17-jdk-headless junit5
phase "host packages"

bash scripts/armhf-sysroot.sh "$out"
sysroot=$repo/$out/sysroot
phase "sysroot"

qemu=$(command -v qemu-arm)
armhf_java=$sysroot/usr/lib/jvm/java-17-openjdk-armhf/bin/java
cmake -S . -B "$out/build" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake \
  -DVISTALOOM_ARMHF_SYSROOT="$sysroot" \
  -DVISTALOOM_WERROR=ON \
  -DVISTALOOM_TEST_JAVA="$qemu;-L;$sysroot;$armhf_java" \
  -DVISTALOOM_TEST_JAVA_ARCH=arm \
  -DVISTALOOM_UNCLOSED_POOLS=200 -DVISTALOOM_SOAK_ITERATIONS=20000 -DVISTALOOM_RACE_TRIES=500 >"$out/configure.log" || {
  cat "$out/configure.log"
  exit 1
}
cmake --build "$out/build" --parallel "$jobs"
phase "cross build"

ctest --test-dir "$out/build" --output-on-failure --parallel "$jobs" "$@"
phase "tests under qemu"
echo "test-armhf: all done in $((SECONDS - started)) s"
