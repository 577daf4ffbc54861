#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (the main build uses g++).
#   fuzz/build.sh [OUT_FOLDER] [TARGET...]   (default: build/fuzz, every target)
# Targets: nrbf_reader_fuzzer (the save files), boards_request_fuzzer (the boards server's API).
# Exits 77 when no clang++ with libFuzzer is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(nrbf_reader_fuzzer boards_request_fuzzer)
cxx=""
for c in clang++-14 clang++; do
    if command -v "$c" >/dev/null 2>&1; then cxx=$c; break; fi
done
if [ -z "$cxx" ]; then
    echo "SKIP: clang++ is not installed (Debian packages clang and libclang-rt-14-dev; scripts/setup.sh installs them)"
    exit 77
fi
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -I"$root")
for t in "${targets[@]}"; do
    case "$t" in
        nrbf_reader_fuzzer)
            srcs=("$root"/nrbf/*.cpp "$root/core/SaveCodec.cpp" "$root/fuzz/$t.cpp"); libs=() ;;
        boards_request_fuzzer)
            srcs=("$root"/server/{BoardsApi,RateLimiter,Secrets,TextRules}.cpp "$root/fuzz/$t.cpp")
            libs=(-lcrypto) ;;
        *) echo "unknown fuzz target $t" >&2; exit 2 ;;
    esac
    "$cxx" "${flags[@]}" "${srcs[@]}" "${libs[@]}" -o "$out/$t"
    echo "built $out/$t"
done
