#!/usr/bin/env bash
# Builds fuzz targets and runs each for a bounded time on its seed corpus and dictionary.
#   fuzz/run.sh [OUT_FOLDER] [SECONDS] [TARGET...]   (defaults: build/fuzz, 60, every target)
# FUZZ_JOBS=N runs up to N targets at once (default 1, one after the other), each at nice 10
# with its output in OUT_FOLDER/logs/TARGET.log; the last libFuzzer lines (exec/s, cov, ft)
# are printed per target at the end. Fails on any crash, leak, sanitizer report or slow input;
# the input that caused it is kept in OUT_FOLDER/artifacts/TARGET/. Exits 77 when clang is not
# installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${2:-60}
shift 2 2>/dev/null || shift $#
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(nrbf_reader_fuzzer boards_request_fuzzer block_reader_fuzzer
    clip_reader_fuzzer input_script_fuzzer catalogue_reader_fuzzer)
jobs=${FUZZ_JOBS:-1}
"$root/fuzz/build.sh" "$out" "${targets[@]}" || exit $?
mkdir -p "$out/logs"

fuzz_one() {
    local t=$1 seeds dict max_len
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
    nice -n 10 "$out/$t" \
        -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len="$max_len" \
        -dict="$dict" -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 \
        "$out/corpus/$t" "$seeds"
}

if [ "$jobs" -le 1 ]; then
    for t in "${targets[@]}"; do
        fuzz_one "$t"
        echo "fuzz: $t: no finding in ${seconds} s"
    done
    exit 0
fi

# Several at once: a finding in one does not stop the others; the run fails if any failed.
declare -A pids=()
failed=0
wait_one() {
    local done_pid
    wait -n -p done_pid || true
    for t in "${!pids[@]}"; do
        [ "${pids[$t]}" = "$done_pid" ] || continue
        unset "pids[$t]"
        report "$t"
    done
}
report() {
    local t=$1 log=$out/logs/$1.log
    local last
    last=$(grep -E '^#[0-9]+.*(cov|DONE)' "$log" | tail -1 || true)
    if grep -qE '^(==[0-9]+==ERROR|SUMMARY: )|deadly signal|Test unit written' "$log"; then
        echo "fuzz: $t: FINDING (see $log and $out/artifacts/$t/)"
        failed=1
    else
        echo "fuzz: $t: no finding in ${seconds} s: ${last}"
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" \
        | sed "s/^/fuzz: $t: /" || true
}
for t in "${targets[@]}"; do
    while [ ${#pids[@]} -ge "$jobs" ]; do wait_one; done
    fuzz_one "$t" >"$out/logs/$t.log" 2>&1 &
    pids[$t]=$!
done
while [ ${#pids[@]} -gt 0 ]; do wait_one; done
exit $failed
