#!/usr/bin/env bash
# The host suite built the way the NDK builds: clang 19 and lld 19 (Debian's clang-19 and lld-19, the
# compiler family and linker of NDK r28), beside the GNU build of scripts/test.sh. It proves what
# the GNU build cannot: that the code compiles warning-free with clang, that lld's layout passes the
# ELF check (16 KB pages, GNU_RELRO), and that the libraries lld links work from Java.
# Lean on purpose: the C++ and Java suites and the build checks, not the benchmarks (the GNU build
# runs those), and one ctest entry per GoogleTest program.
# Also installs lld-14, an lld older than 18, which links the planted RELRO layout the ELF check
# must refuse. BUILD_DIR chooses the build folder (default: build-clang).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/packages.sh
source scripts/lib/build.sh

ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}" "${VISTALOOM_CLANG_PACKAGES[@]}"

lld=-fuse-ld=lld
build_and_test "${BUILD_DIR:-build-clang}" -DCMAKE_CXX_COMPILER=clang++-19 \
  -DCMAKE_EXE_LINKER_FLAGS="$lld" -DCMAKE_SHARED_LINKER_FLAGS="$lld" \
  -DCMAKE_MODULE_LINKER_FLAGS="$lld" -DVISTALOOM_BUILD_BENCH=OFF -DVISTALOOM_GTEST_PER_CASE=OFF \
  -- -LE bench "$@"
