#!/usr/bin/env bash
# Mono interoperability of the save files, both ways: Mono's BinaryFormatter reads the files the
# game writes into [Serializable] classes, and the game loads the files Mono writes from them.
# Every member's value is compared through a dump both sides write in the same format.
#
#   run.sh SAVE_INTEROP_TOOL WORK_FOLDER
#
# Exits 77 (skipped) only where mono or mcs cannot be found.
set -euo pipefail
tool=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v mono >/dev/null 2>&1 || ! command -v mcs >/dev/null 2>&1; then
    echo "SKIP: mono and mcs are not installed (Debian packages mono-runtime and mono-mcs; scripts/setup.sh installs them)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
mcs -nologo -out:"$work/Assembly-CSharp.exe" "$here/Interop.cs"
exe="$work/Assembly-CSharp.exe"
checks=0

# Local dates must come through unchanged whatever the zone, so run once in a zone far from UTC.
for zone in "${TZ:-}" Asia/Tokyo; do
    if [ -n "$zone" ] && [ ! -e "/usr/share/zoneinfo/$zone" ]; then continue; fi
    if [ -n "$zone" ]; then export TZ="$zone"; else unset TZ; fi
    label=${zone:-default}
    round="$work/tz-${label//\//-}"
    mkdir -p "$round"

    "$tool" write "$round/game"
    for variant in full empty; do
        mono "$exe" check "$round/game/$variant" "$round/game/$variant/mono.txt"
        diff -u "$round/game/$variant/expected.txt" "$round/game/$variant/mono.txt"
        checks=$((checks + 1))
    done

    mono "$exe" write "$round/mono"
    for variant in full foreign empty; do
        "$tool" dump "$round/mono/$variant" >"$round/mono/$variant/game.txt"
        diff -u "$round/mono/$variant/expected.txt" "$round/mono/$variant/game.txt"
        checks=$((checks + 1))
    done
done
echo "interop: $checks file pairs compared, member by member, with Mono's BinaryFormatter"
