#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang (the main build uses g++).
#   fuzz/build.sh [OUT_FOLDER] [TARGET...]   (default: build/fuzz, every target)
# Targets: nrbf_reader_fuzzer (the save files), boards_request_fuzzer (the boards server's API),
# and, built in a clang CMake tree of the whole game (OUT_FOLDER/tree): block_reader_fuzzer,
# clip_reader_fuzzer (clips and animators), input_script_fuzzer, catalogue_reader_fuzzer.
# Exits 77 when no clang++ with libFuzzer is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(nrbf_reader_fuzzer boards_request_fuzzer block_reader_fuzzer
    clip_reader_fuzzer input_script_fuzzer catalogue_reader_fuzzer)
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
        block_reader_fuzzer|clip_reader_fuzzer|input_script_fuzzer|catalogue_reader_fuzzer)
            if [ ! -f "$out/tree/build.ninja" ]; then
                cc=${cxx/clang++/clang}
                cmake -S "$root" -B "$out/tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
                    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
                    -DNERIVO_FUZZ=ON -DNERIVO_TESTS=OFF -DNERIVO_BENCH=OFF -DNERIVO_BOARDS=OFF \
                    >/dev/null
            fi
            cmake --build "$out/tree" --target "$t" >/dev/null
            cp "$out/tree/fuzz/$t" "$out/$t"
            echo "built $out/$t"
            continue ;;
        *) echo "unknown fuzz target $t" >&2; exit 2 ;;
    esac
    "$cxx" "${flags[@]}" "${srcs[@]}" "${libs[@]}" -o "$out/$t"
    echo "built $out/$t"
done
