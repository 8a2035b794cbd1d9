#!/usr/bin/env bash
# Records every observable output of a build into OUTDIR, so that a change meant to leave the
# program's behaviour alone (a clean-up, a speed-up) can be checked with `diff -r OLD NEW`:
# the built-in show's tables (dumped and compiled again from its source), the decompiled source,
# the report, the reference, every texture slot's hash (two workers and one), the sequencing state
# every half second, mesh summaries, the help texts, the whole show at one frame a second and two
# seconds at 60, and the soundtrack rendered from its song. About half a minute.
# usage: bash scripts/outputs.sh OUTDIR [BUILD_DIR (default build)]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: bash scripts/outputs.sh OUTDIR [BUILD_DIR]" >&2; exit 2; }
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
build=$(realpath "${2:-build}")
for tool in vortelle showc synth; do
  [ -x "$build/$tool" ] || { echo "outputs: $build/$tool is missing; build first" >&2; exit 2; }
done
rm -rf "$out" && mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
"$build/vortelle" --dump-show "$out/tables" >/dev/null 2>&1
"$build/showc" build content/show/main.show -o "$out/built" >"$out/build.txt" 2>&1
"$build/showc" decompile "$out/tables" >"$out/decompile.txt" 2>&1
"$build/showc" report content/show/main.show >"$out/report.txt" 2>&1
"$build/showc" reference >"$out/reference.txt" 2>&1
"$build/showc" texture "$out/tables" --hashes >"$out/hashes.txt" 2>&1
"$build/showc" texture "$out/tables" --hashes --workers 1 >"$out/hashes1.txt" 2>&1
"$build/showc" probe state "$out/tables" --times "$(seq -s, 0 0.5 153.5)" >"$out/probe_state.txt" 2>&1
for scene in $(seq 0 20); do
  for object in $(seq 0 5); do
    "$build/showc" probe mesh "$out/tables" --scene "$scene" --object "$object" --time 3 --summary \
      >>"$out/probe_mesh.txt" 2>&1
  done
done
"$build/vortelle" --help >"$out/help.txt" 2>&1
"$build/showc" --help >"$out/showc_help.txt" 2>&1
"$build/synth" --help >"$out/synth_help.txt" 2>&1
"$build/vortelle" --render "$out/frames" --from 0 --to 154 --fps 1 --size 320x240 >/dev/null 2>&1
"$build/vortelle" --render "$out/frames60" --from 40 --to 42 --fps 60 --size 320x240 >/dev/null 2>&1
"$build/synth" render content/music/vortelle.song -o "$out/song.wav" >"$out/synth.txt" 2>&1
# The binary outputs' hashes, so that a diff names the files that differ in one short list.
sums=$(cd "$out" && find . -type f ! -name '*.txt' -print0 | sort -z | xargs -0 sha1sum)
echo "$sums" >"$out/binary.sha1.txt"
echo "outputs: $out ($(find "$out" -type f | wc -l) files)"
