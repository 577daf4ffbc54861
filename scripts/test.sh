#!/usr/bin/env bash
# Installs what is missing, checks the format of every C++ file, builds the Debug (sanitized)
# and the Release tree, both with warnings as errors, and runs the whole test suite on the
# Debug tree. The Release tree is the real
# game's build (and the benchmarks'): building it is the check; its tests would repeat Debug's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check_format.sh
cmake --preset debug
cmake --build --preset debug
cmake --preset release
cmake --build --preset release
ctest --preset debug "$@"
