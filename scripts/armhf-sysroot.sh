#!/usr/bin/env bash
# The armhf sysroot: scripts/cross-sysroot.sh armhf BUILD_DIR, under its earlier name.
exec bash "$(dirname "${BASH_SOURCE[0]}")/cross-sysroot.sh" armhf "$@"
