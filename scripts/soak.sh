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

minutes=${1:?usage: soak.sh MINUTES [BUILD_DIR [PLAYER_OPTION...]]}
build=${2:-build}
shift $(($# > 1 ? 2 : 1))
size=${SIZE:-320x240}
out=${OUT:-$(mktemp -d /tmp/vortelle-soak.XXXXXX)}
mkdir -p "$out"
stats="$out/stats.log" samples="$out/samples.log"
[[ -x "$build/vortelle" ]] || { echo "soak: no player at $build/vortelle" >&2; exit 1; }

# Passes so far: the show time falls when the loop starts the show again.
passes() { awk '/^stats:/ { match($0, /show time [0-9.]+/); t = substr($0, RSTART + 10, RLENGTH - 10) + 0;
                            if (t < last) n++; last = t } END { print n + 0 }' "$stats"; }

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 \
    "$build/vortelle" --size "$size" --windowed --loop --stats "$@" 2> "$stats" > "$out/stdout.log" &
pid=$!
echo "soak: pid $pid, $minutes min at $size, logs in $out"
# One line every 10 s: seconds since start, resident kB, passes so far, stats lines so far, the
# player's processor time in clock ticks, and the machine's one-minute load average.
: > "$samples"
start=$(date +%s)
end=$((start + minutes * 60))
alive() {  # running: neither gone nor ended and waiting to be reaped
    local state
    state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>&- || true)
    [[ -n "$state" && "$state" != Z && "$state" != X ]]
}
while alive && (($(date +%s) < end)); do
    kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" || true)
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" || true)
    if [[ -n "$kb" && -n "$ticks" ]]; then
        echo "$(($(date +%s) - start)) $kb $(passes) $(wc -l < "$stats") $ticks $(cut -d' ' -f1 /proc/loadavg)" >> "$samples"
    fi
    sleep 10
done

status=0
if alive; then
    kill -TERM "$pid"
    for _ in 1 2 3 4 5 6 7 8 9 10; do alive || break; sleep 0.5; done
    if alive; then
        echo "soak: the player did not end on SIGTERM; killed"
        kill -KILL "$pid"
    fi
fi
wait "$pid" || status=$?
echo "soak: ran $(($(date +%s) - start)) s, player exit status $status"

# Per pass, from the stats lines: frames a second and milliseconds a frame (means of the per-second
# lines), the worst frame, the largest and the last audio drift, the device's mean rate and the
# seconds spent catching up; from the samples: the player's processor time a frame and the machine's
# load, which tell a slower player from a busier machine.
awk -v tck="$(getconf CLK_TCK)" '
BEGIN { pass = 0 }
FNR == NR {
    if (!/^stats:/) { cum[FNR] = cum[FNR - 1]; next }
    match($0, /show time [0-9.]+/); t = substr($0, RSTART + 10, RLENGTH - 10) + 0
    if (t < last) pass++
    last = t
    split($0, f, " "); fps[pass] += f[2]; ms[pass] += f[4]; lines[pass]++
    cum[FNR] = cum[FNR - 1] + f[2]  # frames so far: each line covers about a second
    match($0, /worst [0-9.]+/); w = substr($0, RSTART + 6, RLENGTH - 6) + 0; if (w > worst[pass]) worst[pass] = w
    if (match($0, /audio drift [-+][0-9.]+/)) {
        d = substr($0, RSTART + 12, RLENGTH - 12) + 0; lastDrift[pass] = d
        if (d < 0) d = -d
        if (d > maxDrift[pass]) maxDrift[pass] = d
    }
    if (match($0, /audio device [0-9.]+/)) { rate[pass] += substr($0, RSTART + 13, RLENGTH - 13); rates[pass]++ }
    if (index($0, "catching up")) catching[pass]++
    next
}
{
    if (prevLines > 0 && $3 == prevPass && $4 > prevLines) {  # not across a restart, nor the start-up
        cpu[$3] += ($5 - prevTicks) * 1000 / tck; frames[$3] += cum[$4] - cum[prevLines]
    }
    load[$3] += $6; loads[$3]++
    prevPass = $3; prevLines = $4; prevTicks = $5
    if ($3 >= 1 && !after) { after = $2; at = $1 }
    lastRss = $2; lastAt = $1; if ($2 > peak) peak = $2
}
END {
    printf "%4s %5s %8s %8s %8s %8s %11s %10s %8s %8s %6s\n", "pass", "lines", "frames/s", "ms/frame",
           "worst ms", "cpu ms/f", "max|drift|", "end drift", "device x", "catchup", "load"
    for (p = 0; p <= pass; p++)
        printf "%4d %5d %8.1f %8.3f %8.2f %8.3f %11.1f %10.1f %8.4f %8d %6.2f\n", p + 1, lines[p], fps[p] / lines[p],
               ms[p] / lines[p], worst[p], frames[p] ? cpu[p] / frames[p] : 0, maxDrift[p], lastDrift[p],
               rates[p] ? rate[p] / rates[p] : 0, catching[p], loads[p] ? load[p] / loads[p] : 0
    if (after) printf "RSS after the first pass (%d s): %d kB; at the end (%d s): %d kB; change %+d kB; peak %d kB\n",
                      at, after, lastAt, lastRss, lastRss - after, peak
    else printf "RSS at the end (%d s): %d kB (the first pass did not finish)\n", lastAt, lastRss
}' "$stats" "$samples"
