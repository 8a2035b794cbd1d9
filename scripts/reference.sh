#!/usr/bin/env bash
# docs/reference.md is what `showc reference` prints. Without --check, writes it; with --check, fails
# when the checked-in file differs (the test suite runs this).
# usage: scripts/reference.sh [--check] [PATH/TO/showc]   (default: build/showc)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0
if [[ "${1:-}" == "--check" ]]; then check=1; shift; fi
showc="${1:-$root/build/showc}"
doc="$root/docs/reference.md"
fresh="$(mktemp)"
trap 'rm -f "$fresh"' EXIT
"$showc" reference > "$fresh"
if [[ $check == 1 ]]; then
    if ! diff -u "$doc" "$fresh"; then
        echo "docs/reference.md differs from 'showc reference'; regenerate it with: scripts/reference.sh $showc" >&2
        exit 1
    fi
    exit 0
fi
cp "$fresh" "$doc"
echo "wrote $doc"
