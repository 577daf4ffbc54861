#!/usr/bin/env bash
# The one-run table: runs every benchmark that measures a goal of the speed work, one after the
# other on the Release tree, and prints their GOAL lines as one table (a row that no benchmark
# printed says "missing"). Each benchmark prints its goals as
#   GOAL <name>: <figure> (anchor <anchor figure>) goal <goal> -> met|NOT met
# Exits 1 when a goal is not met or missing. The benchmarks' own output goes to
# OUT_FOLDER/NAME.log.
#   scripts/bench.sh [OUT_FOLDER]   (default build/bench-table; env BUILD: the Release tree)
# Run it on a quiet machine: every figure is a ratio or a count where it can be, but the
# timings still feel what else runs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/bench-table}
build=${BUILD:-$root/build/release}
mkdir -p "$out"
rm -f "$out"/*.log

# The window benchmarks need a display; without one they run under a virtual one.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then display=(xvfb-run -a); fi

# name | command (words split by spaces; the first must exist to be run)
benchmarks=(
    "startup|$build/bench/bench_startup"
    "memory|$build/bench/bench_memory"
    "package|$root/scripts/package.sh"
    "physics|$build/bench/bench_physics_game"
    "engine|$build/bench/bench_engine"
    "endless|$build/bench/bench_endless"
    "gaterun|$build/bench/bench_gaterun"
    "save_load|$build/bench/bench_save_load --goal"
)
# The rows of the table, in order: a GOAL line whose name starts with the row's key fills it.
rows=("startup" "peak-rss" "package" "physics" "alloc-free endless" "alloc-free gate"
      "worst-frame endless" "worst-frame gate" "save")

for b in "${benchmarks[@]}"; do
    name=${b%%|*}
    read -r -a cmd <<<"${b#*|}"
    if [ ! -x "${cmd[0]}" ]; then
        echo "bench: $name: ${cmd[0]} is not built" >"$out/$name.log"
        continue
    fi
    echo "bench: running $name ..." >&2
    start=$(date +%s)
    case "$name" in
        startup) "${display[@]}" "${cmd[@]}" >"$out/$name.log" 2>&1 ;;
        *) "${cmd[@]}" >"$out/$name.log" 2>&1 ;;
    esac
    echo "bench: $name: exit $?, $(($(date +%s) - start)) s" >&2
done

goals=$(cat "$out"/*.log | grep -E '^GOAL [^:]+: ' || true)
printf '%-36s | %-40s | %-34s | %-18s | %s\n' "goal" "figure" "anchor" "goal" "verdict"
printf '%s\n' "$(printf -- '-%.0s' $(seq 1 144))"
status=0
row_line() {
    local line=$1
    local re='^GOAL ([^:]+): (.*) \(anchor (.*)\) goal (.*) -> (met|NOT met)$'
    if [[ $line =~ $re ]]; then
        printf '%-36s | %-40s | %-34s | %-18s | %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" \
            "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[5]}"
        [ "${BASH_REMATCH[5]}" = met ] || status=1
    else
        printf '%-36s | %s\n' "?" "$line"
        status=1
    fi
}
shown=()
for r in "${rows[@]}"; do
    found=0
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        name=${line#GOAL }
        name=${name%%:*}
        [[ $name == "$r"* ]] || continue
        row_line "$line"
        shown+=("$line")
        found=1
    done <<<"$goals"
    if [ "$found" -eq 0 ]; then
        printf '%-36s | %-40s | %-34s | %-18s | %s\n' "$r" "missing" "" "" "missing"
        status=1
    fi
done
# GOAL lines of no row above (a benchmark's extra goals) come last.
while IFS= read -r line; do
    [ -n "$line" ] || continue
    seen=0
    for s in "${shown[@]}"; do [ "$s" = "$line" ] && seen=1; done
    [ "$seen" -eq 1 ] || row_line "$line"
done <<<"$goals"
exit $status
