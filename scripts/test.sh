#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (rendering offscreen on Mesa llvmpipe).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
