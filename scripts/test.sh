#!/usr/bin/env bash
# Installs what is missing, configures, builds with warnings as errors and runs every test (C++ and
# Java) through ctest. BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/lib/packages.sh
source scripts/lib/build.sh

ensure_packages "${VISTALOOM_BUILD_PACKAGES[@]}"
build_and_test "${BUILD_DIR:-build}"
