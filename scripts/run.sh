#!/usr/bin/env bash
# Installs what is missing, builds, and runs the show. Without a display the show is rendered
# offscreen to vortelle.mp4 instead, and the script says where it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh vortelle soundtrack
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd build && exec ./vortelle "$@"
fi
echo "run: no display; rendering the show to $(pwd)/vortelle.mp4" >&2
exec build/vortelle --video vortelle.mp4 --size 640x480 "$@"
