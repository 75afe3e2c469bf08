#!/usr/bin/env bash
# The whole test suite on 64-bit ARM (arm64-v8a's architecture) under qemu:
# see scripts/test-cross.sh.
# Usage: scripts/test-arm64.sh [ctest arguments...]
exec bash "$(dirname "${BASH_SOURCE[0]}")/test-cross.sh" arm64 "$@"
