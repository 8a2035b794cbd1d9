#!/usr/bin/env bash
# The checked build: everything compiled by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (plus libFuzzer's coverage, so scripts/fuzz.sh reuses this tree) in
# build-san/, every test run there, then the whole built-in show rendered headless frame by frame.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source fuzz/sanitizer_env.sh
jobs="$(nproc)"

CC=clang-14 CXX=clang++-14 cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORTELLE_SANITIZE=ON -DVORTELLE_FUZZ=ON -DVORTELLE_BENCH=OFF >/dev/null
cmake --build build-san -j"$jobs"

sanitizer_preload_gl ctest --test-dir build-san --output-on-failure -j"$jobs" --timeout 1200

frames="$(mktemp -d)"
trap 'rm -rf "$frames"' EXIT
echo "sanitize: rendering the whole show at 10 frames per second" >&2
sanitizer_preload_gl build-san/vortelle --render "$frames" --from 0 --to 154 --fps 10 --size 160x120
count="$(find "$frames" -name '*.png' | wc -l)"
if [ "$count" -lt 1541 ]; then
  echo "sanitize: the render wrote $count frames, expected 1541" >&2
  exit 1
fi
echo "sanitize: clean ($count frames rendered)" >&2
