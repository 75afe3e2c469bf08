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

# Host tools: the cross compiler, qemu, and what the host build needs to compile Java.
missing=()
command -v arm-linux-gnueabihf-g++ >/dev/null || missing+=(g++-arm-linux-gnueabihf)
command -v qemu-arm >/dev/null || missing+=(qemu-user)
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v javac >/dev/null || missing+=(openjdk-17-jdk-headless)
if ((${#missing[@]})); then
  sudo=()
  ((EUID == 0)) || sudo=(sudo)
  echo "test-armhf: installing ${missing[*]}"
  install=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q --no-install-recommends --no-upgrade "${missing[@]}")
  # A machine whose package lists are stale or absent gets them read once, then a second try.
  "${install[@]}" || { "${sudo[@]}" apt-get update -q && "${install[@]}"; }
fi
phase "host packages"

bash scripts/armhf-sysroot.sh "$out"
sysroot=$repo/$out/sysroot
phase "sysroot"

qemu=$(command -v qemu-arm)
armhf_java=$sysroot/usr/lib/jvm/java-17-openjdk-armhf/bin/java
cmake -S . -B "$out/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf-linux-gnueabihf.cmake \
  -DVISTALOOM_ARMHF_SYSROOT="$sysroot" \
  -DVISTALOOM_WERROR=ON \
  -DVISTALOOM_TEST_JAVA="$qemu;-L;$sysroot;$armhf_java" >"$out/configure.log" || {
  cat "$out/configure.log"
  exit 1
}
cmake --build "$out/build" -j "$jobs"
phase "cross build"

ctest --test-dir "$out/build" --output-on-failure -j "$jobs" "$@"
phase "tests under qemu"
echo "test-armhf: all done in $((SECONDS - started)) s"
