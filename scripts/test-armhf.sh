#!/usr/bin/env bash
# The whole test suite on 32-bit ARM (armeabi-v7a's architecture) under qemu:
# see scripts/test-cross.sh.
# Usage: scripts/test-armhf.sh [ctest arguments...]
exec bash "$(dirname "${BASH_SOURCE[0]}")/test-cross.sh" armhf "$@"
