#!/usr/bin/env bash
# The long soak: the bot plays Endless and Gate run by turns in the Release simulator for 24
# simulated hours (headless), printing the resident memory every simulated hour. Fails on a
# crash or error, or when the memory after the first hour grows by more than the allowance.
#   scripts/soak.sh [HOURS] [SEED]   (defaults: 24, 1; env SIM: the nerivo-sim to run,
#                                      SOAK_ALLOWANCE_MB: the growth allowed, default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-24}
seed=${2:-1}
sim=${SIM:-$root/build/release/app/nerivo-sim}
allowance=${SOAK_ALLOWANCE_MB:-2}
if [ ! -x "$sim" ]; then
    echo "soak: no $sim (cmake --preset release && cmake --build --preset release)" >&2
    exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s)
status=0
"$sim" --seed "$seed" --autoplay --mode alternate --seconds "$((hours * 3600))" \
    --rss-every 3600 --summary | tee "$log" || status=$?
wall=$(($(date +%s) - start))
if [ "$status" -ne 0 ]; then
    echo "soak: FAILED: nerivo-sim exited with $status after ${wall} s of wall time"
    exit 1
fi
# The first sample is the first hour's; every later one must stay within the allowance of it.
awk -v allowance="$allowance" -v wall="$wall" -v hours="$hours" '
    /"rssMb":/ {
        match($0, /"rssMb":[0-9.]+/); rss = substr($0, RSTART + 8, RLENGTH - 8) + 0
        if (n == 0) first = rss
        if (rss > top) top = rss
        n++
    }
    END {
        if (n == 0) { print "soak: FAILED: no memory samples"; exit 1 }
        growth = top - first
        verdict = growth <= allowance ? "clean" : "FAILED"
        printf "soak: %s: %d simulated hours in %d s of wall time; resident memory %.1f MB after the first hour, at most %.1f MB after it (growth %.1f MB, allowance %s MB)\n",
            verdict, hours, wall, first, top, growth, allowance
        exit growth <= allowance ? 0 : 1
    }' "$log"
