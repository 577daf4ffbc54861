#!/usr/bin/env bash
# Builds fuzz targets and runs each for a bounded time on its seed corpus and dictionary.
#   fuzz/run.sh [OUT_FOLDER] [SECONDS] [TARGET...]   (defaults: build/fuzz, 60, every target)
# Fails on any crash, leak, sanitizer report or slow input; the input that caused it is kept in
# OUT_FOLDER/artifacts/TARGET/. Exits 77 when clang is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-60}
shift 2 2>/dev/null || shift $#
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(nrbf_reader_fuzzer boards_request_fuzzer block_reader_fuzzer
    clip_reader_fuzzer input_script_fuzzer catalogue_reader_fuzzer)
"$root/fuzz/build.sh" "$out" "${targets[@]}" || exit $?
for t in "${targets[@]}"; do
    case "$t" in
        nrbf_reader_fuzzer) seeds=$root/fuzz/corpus; dict=$root/fuzz/nrbf.dict; max_len=65536 ;;
        boards_request_fuzzer) seeds=$root/fuzz/corpus-boards; dict=$root/fuzz/boards.dict; max_len=8192 ;;
        # The game's own data files are the seeds of their readers.
        block_reader_fuzzer) seeds=$root/assets/blocks; dict=$root/fuzz/blocks.dict; max_len=65536 ;;
        clip_reader_fuzzer) seeds=$root/assets/clips; dict=$root/fuzz/clips.dict; max_len=65536 ;;
        input_script_fuzzer) seeds=$root/scripts/sim; dict=$root/fuzz/script.dict; max_len=16384 ;;
        catalogue_reader_fuzzer) seeds=$root/assets/looks; dict=$root/fuzz/catalogue.dict; max_len=131072 ;;
    esac
    # New inputs go to a scratch corpus; the committed seeds are only read.
    rm -rf "$out/corpus/$t" "$out/artifacts/$t"
    mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
    "$out/$t" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 \
        "$out/corpus/$t" "$seeds"
    echo "fuzz: $t: no finding in ${seconds} s"
done
