#!/usr/bin/env bash
# The player in a browser (WebAssembly, built by emscripten into build-web/).
#   bash scripts/web.sh          install what it needs and build build-web/ (index.html, vortelle.js,
#                                vortelle.wasm, vortelle.ogg)
#   bash scripts/web.sh serve    build, then serve build-web/ on 127.0.0.1 and print the address
#   bash scripts/web.sh test     build, then compare the browser's pictures with the native player's
#                                in headless Chromium (see scripts/web_test.py for what it checks)
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten 3.1.6 finds its node modules and Python only so where the machine's node or
# Python are not Debian's.
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3

build() {
  bash scripts/setup.sh emscripten chromium python3-numpy
  # The show's tables and the soundtrack come from the native tools (showc, synth).
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target vortelle_builtin_show soundtrack vortelle
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DVORTELLE_SHOW_TABLES="$PWD/build/show_tables" -DVORTELLE_SOUNDTRACK="$PWD/build/vortelle.ogg" >/dev/null
  cmake --build build-web -j"$(nproc)"
}

case "${1:-build}" in
  build) build ;;
  serve) build; exec /usr/bin/python3 scripts/web_serve.py build-web ;;
  test) build; exec /usr/bin/python3 scripts/web_test.py ;;
  *) echo "usage: bash scripts/web.sh [build|serve|test]" >&2; exit 2 ;;
esac
