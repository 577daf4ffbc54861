#!/usr/bin/env bash
# Installs what is missing, builds the Release tree and launches the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release --target nerivo
exec build/release/app/nerivo "$@"
