#!/usr/bin/env bash
# Builds the game's package, build/package/nerivo.tar.xz: the stripped window game beside its
# assets (level blocks, clips, catalogues, settings, the two cut-down faces and their
# licence) and the HTTP library of the online boards. Unpacked, it runs as nerivo/nerivo. Prints its size against the goal:
#   GOAL package: <MiB unpacked>, <MiB tar.xz> (anchor ...) goal ... -> met|NOT met
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset package >/dev/null
cmake --build --preset package --target nerivo nerivo_http
stage=build/package/stage
rm -rf "$stage"
cmake --install build/package --prefix "$stage/nerivo" --strip >/dev/null
# The same files give the same archive: names sorted, no owners, one fixed date.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - nerivo |
    xz -9e -T1 >build/package/nerivo.tar.xz

unpacked=$(find "$stage" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
packed=$(stat -c %s build/package/nerivo.tar.xz)
awk -v u="$unpacked" -v p="$packed" 'BEGIN {
    mib = 1024 * 1024
    met = (u <= 2 * mib && p <= 1 * mib) ? "met" : "NOT met"
    printf "GOAL package: %.2f MiB unpacked, %.2f MiB tar.xz (anchor 3.0 MiB, 1.04 MiB) " \
           "goal 2 MiB, 1 MiB -> %s\n", u / mib, p / mib, met
}'
echo "package: build/package/nerivo.tar.xz"
