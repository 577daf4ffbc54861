#!/usr/bin/env bash
# The seeded monkey at scale: random presses, drags, releases, taps on every live control,
# focus changes, back presses and waits, checked after every 1000 events (the game goes on,
# the save files read back). The events are split over JOBS simulators with seeds SEED,
# SEED+1, ... (each its own data folder), at nice 10.
#   scripts/monkey.sh [EVENTS] [JOBS] [SEED]   (defaults: 1000000, 6, 1; env SIM: the
#                                                nerivo-sim to run, default the Release one)
# A finding prints the failing seed's error; replay it with
#   nerivo-sim --monkey EVENTS_OF_THAT_JOB --seed THAT_SEED
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
events=${1:-1000000}
jobs=${2:-6}
seed=${3:-1}
sim=${SIM:-$root/build/release/app/nerivo-sim}
if [ ! -x "$sim" ]; then
    echo "monkey: no $sim (cmake --preset release && cmake --build --preset release)" >&2
    exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s)
per=$(((events + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; j++)); do
    n=$((j == jobs - 1 ? events - per * (jobs - 1) : per))
    [ "$n" -gt 0 ] || continue
    nice -n 10 "$sim" --monkey "$n" --seed $((seed + j)) --summary >"$out/$j.out" 2>"$out/$j.err" &
    pids+=("$!:$((seed + j)):$n")
done
failed=0
sent=0
for p in "${pids[@]}"; do
    IFS=: read -r pid s n <<<"$p"
    if wait "$pid"; then
        sent=$((sent + n))
    else
        failed=1
        echo "monkey: seed $s ($n events): FINDING: $(tail -1 "$out/$((s - seed)).err")"
    fi
done
wall=$(($(date +%s) - start))
[ "$wall" -gt 0 ] || wall=1
if [ "$failed" -ne 0 ]; then
    echo "monkey: FAILED ($sent of $events events clean, ${wall} s)"
    exit 1
fi
echo "monkey: clean: $events events in $jobs jobs (seeds $seed to $((seed + jobs - 1))) in ${wall} s, $((events / wall)) events/s"
