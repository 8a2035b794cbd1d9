#!/usr/bin/env bash
# Long offscreen run of the looping player: samples its resident memory every 10 s and keeps its
# once-a-second --stats lines, then prints per-pass figures (frame time, audio drift, the audio
# device's rate) and memory after the first pass against the end.
#
#   bash scripts/soak.sh MINUTES [BUILD_DIR [PLAYER_OPTION...]]
#
# Further options go to the player (`--seek 140` reaches the first restart sooner).
# SIZE (default 320x240) and OUT (default a new directory under /tmp) may be set in the environment.
# The player runs on the dummy audio device with one rendering thread, leaving a core to the rest of
# the machine. Not part of the tests: it takes as long as it is asked to.
set -euo pipefail

minutes=${1:?usage: soak.sh MINUTES [BUILD_DIR]}
build=${2:-build}
shift $(($# > 1 ? 2 : 1))
size=${SIZE:-320x240}
out=${OUT:-$(mktemp -d /tmp/vortelle-soak.XXXXXX)}
mkdir -p "$out"
stats="$out/stats.log" rss="$out/rss.log"
[[ -x "$build/vortelle" ]] || { echo "soak: no player at $build/vortelle" >&2; exit 1; }

# Passes so far: the show time falls when the loop starts the show again.
passes() { awk '/^stats:/ { match($0, /show time [0-9.]+/); t = substr($0, RSTART + 10, RLENGTH - 10) + 0;
                            if (t < last) n++; last = t } END { print n + 0 }' "$stats"; }

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
    "$build/vortelle" --size "$size" --windowed --loop --stats "$@" 2> "$stats" > /dev/null &
pid=$!
echo "soak: pid $pid, $minutes min at $size, logs in $out"
: > "$rss"
start=$(date +%s)
end=$((start + minutes * 60))
while kill -0 "$pid" 2> /dev/null && (($(date +%s) < end)); do
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2> /dev/null || true)
    [[ -n "$kb" ]] && echo "$(($(date +%s) - start)) $kb $(passes)" >> "$rss"
    sleep 10
done

status=0
if kill -0 "$pid" 2> /dev/null; then
    kill -TERM "$pid"
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2> /dev/null || break; sleep 0.5; done
    if kill -0 "$pid" 2> /dev/null; then
        echo "soak: the player did not end on SIGTERM; killed"
        kill -KILL "$pid"
    fi
fi
wait "$pid" || status=$?
echo "soak: ran $(($(date +%s) - start)) s, player exit status $status"

# Per pass: frames a second and milliseconds a frame (mean of the per-second lines), the worst frame,
# the largest and the last audio drift, the device's mean rate and the seconds spent catching up.
awk '
BEGIN { pass = 0 }
/^stats:/ {
    match($0, /show time [0-9.]+/); t = substr($0, RSTART + 10, RLENGTH - 10) + 0
    if (t < last) pass++
    last = t
    split($0, f, " "); fps[pass] += f[2]; ms[pass] += f[4]; lines[pass]++
    match($0, /worst [0-9.]+/); w = substr($0, RSTART + 6, RLENGTH - 6) + 0; if (w > worst[pass]) worst[pass] = w
    if (match($0, /audio drift [-+][0-9.]+/)) {
        d = substr($0, RSTART + 12, RLENGTH - 12) + 0; lastDrift[pass] = d
        if (d < 0) d = -d
        if (d > maxDrift[pass]) maxDrift[pass] = d
    }
    if (match($0, /audio device [0-9.]+/)) { rate[pass] += substr($0, RSTART + 13, RLENGTH - 13); rates[pass]++ }
    if (index($0, "catching up")) catching[pass]++
}
END {
    printf "%4s %6s %8s %9s %10s %14s %12s %9s %9s\n", "pass", "lines", "frames/s", "ms/frame", "worst ms",
           "max |drift| ms", "end drift ms", "device x", "catch-up s"
    for (p = 0; p <= pass; p++)
        printf "%4d %6d %8.1f %9.3f %10.2f %14.1f %12.1f %9.4f %9d\n", p + 1, lines[p], fps[p] / lines[p], ms[p] / lines[p],
               worst[p], maxDrift[p], lastDrift[p], rates[p] ? rate[p] / rates[p] : 0, catching[p]
}' "$stats"

# Memory: the first sample once the first pass is over, against the last one.
awk '{ if ($3 >= 1 && !after) { after = $2; at = $1 } last = $2; lastAt = $1; if ($2 > peak) peak = $2 }
     END { if (after) printf "RSS after the first pass (%d s): %d kB; at the end (%d s): %d kB; change %+d kB; peak %d kB\n",
                             at, after, lastAt, last, last - after, peak
           else printf "RSS at the end (%d s): %d kB (the first pass did not finish)\n", lastAt, last }' "$rss"
