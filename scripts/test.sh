#!/usr/bin/env bash
# Installs what is missing, configures, builds with warnings as errors and runs every test (C++ and
# Java) through ctest. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/packages.sh

ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}"

build_dir=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build_dir" -DVISTALOOM_WERROR=ON
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
