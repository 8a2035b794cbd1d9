#!/usr/bin/env bash
# Configures and builds into build/: everything, or only the targets given (e.g. vortelle soundtrack).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# VORTELLE_WERROR=ON (CI) makes every compiler warning an error; unset, the cached choice stays.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VORTELLE_WERROR:+-DVORTELLE_WERROR=$VORTELLE_WERROR} >/dev/null
if [ $# -eq 0 ]; then
  cmake --build build -j"$(nproc)"
else
  for target in "$@"; do cmake --build build -j"$(nproc)" --target "$target"; done
fi
