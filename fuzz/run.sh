#!/usr/bin/env bash
# Builds the reader's fuzz target and runs it for a bounded time on the seed corpus.
#   fuzz/run.sh [OUT_FOLDER] [SECONDS]   (defaults: build/fuzz, 60)
# Fails on any crash, leak, sanitizer report or slow input; the input that caused it is kept in
# OUT_FOLDER/artifacts/. Exits 77 when clang is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-60}
"$root/fuzz/build.sh" "$out" || exit $?
# New inputs go to a scratch corpus; the committed seeds are only read.
rm -rf "$out/corpus" "$out/artifacts"
mkdir -p "$out/corpus" "$out/artifacts"
"$out/nrbf_reader_fuzzer" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$root/fuzz/nrbf.dict" -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
    "$out/corpus" "$root/fuzz/corpus"
echo "fuzz: no finding in ${seconds} s"
