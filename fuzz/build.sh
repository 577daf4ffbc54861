#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (the main build uses g++).
#   fuzz/build.sh [OUT_FOLDER]   (default: build/fuzz)
# Exits 77 when no clang++ with libFuzzer is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
cxx=""
for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
done
if [ -z "$cxx" ]; then
    echo "SKIP: clang++ is not installed (Debian packages clang and libclang-rt-14-dev; scripts/setup.sh installs them)"
    exit 77
fi
mkdir -p "$out"
"$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast \
    -I"$root" \
    "$root"/nrbf/*.cpp "$root/core/SaveCodec.cpp" "$root/fuzz/nrbf_reader_fuzzer.cpp" \
    -o "$out/nrbf_reader_fuzzer"
echo "built $out/nrbf_reader_fuzzer"
