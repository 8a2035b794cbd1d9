#!/usr/bin/env bash
# Runs every libFuzzer harness (fuzz/<name>_fuzz.cpp) for SECONDS each (default 60), built in the
# checked tree build-san/, each on a scratch copy of its seeds in fuzz/corpus/<name>/ so nothing
# new lands in the repository. Fails when a harness finds a crash, leak, timeout or undefined
# behaviour; the input that caused it is kept in build-san/fuzz-artifacts/ and printed as base64.
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
bash scripts/setup.sh
source fuzz/sanitizer_env.sh

if [ ! -f build-san/CMakeCache.txt ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORTELLE_SANITIZE=ON -DVORTELLE_FUZZ=ON -DVORTELLE_BENCH=OFF >/dev/null
fi
cmake --build build-san -j"$(nproc)" --target vortelle_fuzzers

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do
    base="$(basename "$src" _fuzz.cpp)"
    names+=("$base")
  done
fi

artifacts="$PWD/build-san/fuzz-artifacts"
mkdir -p "$artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for name in "${names[@]}"; do
  mkdir -p "$work/$name"
  rm -f "$artifacts/$name-"*
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
  # Options, one libFuzzer flag a line; a dictionary is named relative to fuzz/.
  options=()
  if [ -f "fuzz/$name.options" ]; then
    while read -r flag; do
      case "$flag" in ''|'#'*) continue ;; -dict=*) flag="-dict=$PWD/fuzz/${flag#-dict=}" ;; esac
      options+=("$flag")
    done < "fuzz/$name.options"
  fi
  echo "fuzz: $name for ${seconds}s" >&2
  if ! "build-san/fuzz_$name" "$work/$name" -max_total_time="$seconds" -timeout=30 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${options[@]}" \
      > "$work/$name.log" 2>&1; then
    tail -n 60 "$work/$name.log" >&2
    for crash in "$artifacts/$name-"*; do
      [ -f "$crash" ] || continue
      echo "fuzz: $name failed on $crash (base64):" >&2
      base64 -w 0 "$crash" >&2
      echo >&2
    done
    status=1
    continue
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)' "$work/$name.log" \
    | sed "s/^/fuzz: $name /" >&2
done
exit "$status"
