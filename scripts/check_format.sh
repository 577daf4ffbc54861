#!/usr/bin/env bash
# Checks that every C++ file of the repository follows .clang-format (Debian's clang-format).
# Prints the files that differ and exits 1 when any does; `scripts/check_format.sh --fix`
# formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=""
for c in clang-format-14 clang-format; do
    if command -v "$c" >/dev/null 2>&1; then formatter=$c; break; fi
done
if [ -z "$formatter" ]; then
    echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
bad=()
for f in "${files[@]}"; do
    if ! "$formatter" --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
done
if [ ${#bad[@]} -gt 0 ]; then
    echo "check_format: these files do not follow .clang-format (scripts/check_format.sh --fix):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format"
