#!/usr/bin/python3
"""Every speed figure of the player on this machine in one table, each beside its target.

Run through bench/run, which builds the Release binaries first. Live figures come from the player's
own --stats lines under a virtual X display; capture figures from timing the player's own commands;
the texture stage, start and mesh figures from the benchmark programs and the player; and the texture
operators that have a counterpart in OpenCV are set beside OpenCV's figure on one thread on the same
1024 x 1024 four-channel input.
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SHOW_END_S = 154.0
SECTION_S = 8 * 1.92  # eight bars of 1920 ms
SECTION_COUNT = 10  # the last 0.4 s after bar 80 belong to the tenth
STATS_LINE = re.compile(r"^stats: ([\d.]+) frames/s.*show time ([\d.]+) s")
FIRST_FRAME_LINE = re.compile(r"^start: first frame ([\d.]+) ms after the program started")


def run(args, env=None, timeout=None):
    return subprocess.run(args, env=env, timeout=timeout, capture_output=True, text=True)


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem_gib = int(f.readline().split()[1]) / 1024 / 1024
    mesa = run(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"]).stdout or "?"
    commit = run(["git", "rev-parse", "--short", "HEAD"]).stdout.strip() or "?"
    load = os.getloadavg()[0]
    return (f"{model}, {os.cpu_count()} cores, {mem_gib:.0f} GiB, {platform.system()} {platform.release()}, "
            f"Mesa {mesa} (llvmpipe), commit {commit}, load {load:.2f} at the start")


class Display:
    """A virtual X display of its own, so the live figures do not depend on a desktop."""

    def __enter__(self):
        for number in range(90, 140):
            if not os.path.exists(f"/tmp/.X{number}-lock"):
                break
        self.name = f":{number}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1280x800x24"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def live(player, size, display, span):
    """Frames per second from --stats, one line a second: the median over the run and the lowest
    section (the mean of its seconds)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    start, end = span
    args = [player, "--windowed", "--size", size, "--stats", "--seek", f"{start}"]
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    samples = []
    deadline = time.monotonic() + (end - start) + 60
    for line in proc.stderr:
        m = STATS_LINE.match(line)
        if m:
            fps, at = float(m.group(1)), float(m.group(2))
            if at - start > 1.0:  # the first second holds the window's start
                samples.append((at, fps))
            if at >= end or time.monotonic() > deadline:
                proc.send_signal(2)
                break
    proc.wait()
    if not samples:
        return None
    sections = {}
    for at, fps in samples:
        sections.setdefault(min(int(at // SECTION_S), SECTION_COUNT - 1), []).append(fps)
    lowest = min((statistics.mean(v), k) for k, v in sections.items())
    return {"median": statistics.median(f for _, f in samples), "lowest": lowest[0], "lowest_section": lowest[1]}


def timed(args, env=None):
    start = time.monotonic()
    done = run(args, env=env)
    if done.returncode != 0:
        sys.exit(f"bench/run: {' '.join(args)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    return time.monotonic() - start, done


def render_rate(player, span, work):
    out = os.path.join(work, "frames")
    shutil.rmtree(out, ignore_errors=True)
    seconds, _ = timed([player, "--render", out, "--from", f"{span[0]}", "--to", f"{span[1]}", "--size", "640x480",
                        "--fps", "30"])
    frames = len(os.listdir(out))
    shutil.rmtree(out, ignore_errors=True)
    return frames / seconds


def video_seconds(player, span, work):
    out = os.path.join(work, "show.mp4")
    args = [player, "--video", out]
    if span != (0, SHOW_END_S):
        args += ["--from", f"{span[0]}", "--to", f"{span[1]}"]
    seconds, _ = timed(args)
    os.remove(out)
    return seconds


def start_figures(player, display, runs):
    """Live, as a viewer starts it: process start to the first frame shown (the player's own --stats
    line), and the peak resident memory of a run that plays the first seconds."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    times, peaks = [], []
    for _ in range(runs):
        proc = subprocess.Popen(["/usr/bin/time", "-f", "peak %M", player, "--windowed", "--size", "640x480", "--stats"],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        first, peak = None, None
        for line in proc.stderr:
            if first is None and (m := FIRST_FRAME_LINE.match(line)):
                first = float(m.group(1))
                time.sleep(2.0)  # the first seconds of the show count towards the peak
                subprocess.run(["pkill", "-INT", "-P", str(proc.pid)])
            if line.startswith("peak "):
                peak = int(line.split()[1]) / 1024
        proc.wait()
        if first is None or peak is None:
            sys.exit("bench/run: the player printed no first-frame time")
        times.append(first / 1000)
        peaks.append(peak)
    return statistics.median(times), statistics.median(peaks)


def stage_ms(build, runs):
    walls = []
    for _ in range(runs):
        out = run([os.path.join(build, "bench", "bench_show")]).stdout
        m = re.search(r"texture stage and loading: [\d.]+ ms processor, ([\d.]+) ms wall", out)
        if not m:
            sys.exit("bench/run: bench_show printed no stage time")
        walls.append(float(m.group(1)))
    return statistics.median(walls)


def benchmark_json(program, pattern):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        done = run([program, f"--benchmark_filter={pattern}", f"--benchmark_out={out.name}",
                    "--benchmark_out_format=json"])
        if done.returncode != 0:
            sys.exit(f"bench/run: {program} failed:\n{done.stderr[-2000:]}")
        return json.load(out)["benchmarks"]


def mesh_ratio(build):
    rows = benchmark_json(os.path.join(build, "bench", "bench_mesh"), "BM_Torus(FiveModifiers|PlainLoop)")
    times = {r["name"]: r["real_time"] for r in rows}
    return times["BM_TorusPlainLoop"] / times["BM_TorusFiveModifiers"]


# Our operator, OpenCV's nearest counterpart, and what differs between them.
OPENCV_PAIRS = [
    ("BlurHor", "box blur", "ours: one smear pass; OpenCV: cv2.blur 3x1"),
    ("MaxFlt", "dilate", "3x3"),
    ("MinFlt", "erode", "3x3"),
    ("RankFlt", "median", "ours: 3x3 rank; OpenCV: medianBlur 3"),
    ("EdgeMag", "Sobel", "ours: gradient magnitude; OpenCV: one Sobel dx"),
    ("ShrpFlt", "filter2D", "3x3 sharpen"),
    ("DspMap", "remap", "ours: map from another step; OpenCV: remap, linear"),
    ("RotZm", "warpAffine", "rotate and zoom, linear"),
    ("SclRgb", "LUT", "per-channel gains; OpenCV: one LUT"),
    ("MixStp", "addWeighted", "weighted sum of two steps"),
]


def opencv_rates(repeats=20):
    import cv2
    import numpy as np
    cv2.setNumThreads(1)
    side = 1024
    y, x = np.mgrid[0:side, 0:side]
    image = np.dstack([(x * 5 + y * 3) % 256, (x ^ y) % 256, ((x * y) >> 4) % 256,
                       np.full_like(x, 255)]).astype(np.uint8)
    other = np.ascontiguousarray(image[::-1])
    kernel = np.array([[0, -1, 0], [-1, 5, -1], [0, -1, 0]], np.float32)
    box = np.ones((3, 3), np.uint8)
    map_x = (x + 8 * np.sin(y / 40.0)).astype(np.float32)
    map_y = (y + 8 * np.cos(x / 40.0)).astype(np.float32)
    rotation = cv2.getRotationMatrix2D((side / 2, side / 2), 30, 1.2)
    lut = np.arange(256, dtype=np.uint8)[::-1].copy()
    ops = {
        "box blur": lambda: cv2.blur(image, (3, 1)),
        "dilate": lambda: cv2.dilate(image, box),
        "erode": lambda: cv2.erode(image, box),
        "median": lambda: cv2.medianBlur(image, 3),
        "Sobel": lambda: cv2.Sobel(image, cv2.CV_8U, 1, 0),
        "filter2D": lambda: cv2.filter2D(image, -1, kernel),
        "remap": lambda: cv2.remap(image, map_x, map_y, cv2.INTER_LINEAR),
        "warpAffine": lambda: cv2.warpAffine(image, rotation, (side, side)),
        "LUT": lambda: cv2.LUT(image, lut),
        "addWeighted": lambda: cv2.addWeighted(image, 0.5, other, 0.5, 0),
    }
    rates = {}
    for name, op in ops.items():
        op()
        best = float("inf")
        for _ in range(repeats):
            start = time.perf_counter()
            op()
            best = min(best, time.perf_counter() - start)
        rates[name] = side * side / best / 1e6
    return rates


def our_rates(build):
    rows = benchmark_json(os.path.join(build, "bench", "bench_texgen"), "BM_Operator/.*/1024")
    return {r["label"]: r["Mpx/s"] for r in rows if "label" in r}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-release")
    parser.add_argument("--quick", action="store_true",
                        help="a 30 s stretch (two sections) for the live and capture figures instead of the whole show")
    parser.add_argument("--only", default="", help="comma-separated groups: live,capture,start,stage,mesh,opencv")
    options = parser.parse_args()
    groups = set(filter(None, options.only.split(","))) or {"live", "capture", "start", "stage", "mesh", "opencv"}
    player = os.path.join(options.build, "vortelle")
    span = (46.0, 76.0) if options.quick else (0.0, SHOW_END_S)
    where = f"{span[0]:g}-{span[1]:g} s" if options.quick else "whole show"
    rows = []  # (figure, measured, target, met)

    def row(name, value, fmt, target, met):
        rows.append((name, fmt.format(value), target, "yes" if met else "NO"))
        print(f"  {name}: {fmt.format(value)}", file=sys.stderr, flush=True)

    print(f"machine: {machine()}")
    work = tempfile.mkdtemp(prefix="vortelle-bench-")
    try:
        if "live" in groups:
            with Display() as display:
                for size, median_target, lowest_target in (("1280x720", 40, 25), ("640x480", 60, None)):
                    figures = live(player, size, display.name, span)
                    if not figures:
                        sys.exit(f"bench/run: no --stats lines from the player at {size}")
                    row(f"live {size}, median frames/s ({where})", figures["median"], "{:.1f}", f">= {median_target}",
                        figures["median"] >= median_target)
                    if lowest_target:
                        name = f"live {size}, lowest section (section {figures['lowest_section'] + 1})"
                        row(name, figures["lowest"], "{:.1f}", f">= {lowest_target}", figures["lowest"] >= lowest_target)
        if "capture" in groups:
            rate = render_rate(player, span, work)
            row(f"--render DIR 640x480 at 30 fps, frames/s ({where})", rate, "{:.1f}", ">= 12 (3x 4)", rate >= 12)
            seconds = video_seconds(player, span, work)
            length = span[1] - span[0]
            row(f"--video defaults, seconds for {length:g} s of show", seconds, "{:.0f}", f"< {length:g}", seconds < length)
        if "start" in groups:
            with Display() as display:
                seconds, peak = start_figures(player, display.name, 5)
            row("start to the first frame shown, 640x480, s", seconds, "{:.2f}", "< 0.5", seconds < 0.5)
            row("peak resident memory, first seconds of the show, MB", peak, "{:.0f}", "< 150", peak < 150)
        if "stage" in groups:
            ms = stage_ms(options.build, 5)
            row("texture stage and loading of the built-in show, wall ms", ms, "{:.0f}", "< 250", ms < 250)
        if "mesh" in groups:
            ratio = mesh_ratio(options.build)
            row("64x64 torus, five modifiers, speed against a plain loop", ratio, "{:.2f}x", ">= 0.5x", ratio >= 0.5)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    width = max(len(r[0]) for r in rows) if rows else 10
    if rows:
        print(f"\n{'figure':<{width}}  {'measured':>10}  {'target':>14}  met")
        for name, value, target, met in rows:
            print(f"{name:<{width}}  {value:>10}  {target:>14}  {met}")
    if "opencv" in groups:
        ours = our_rates(options.build)
        theirs = opencv_rates()
        print("\ntexture operators at 1024 x 1024, one thread, megapixels per second")
        print(f"{'ours':<8} {'Mpx/s':>8}   {'OpenCV':<12} {'Mpx/s':>8}  {'ours/OpenCV':>11}   compared")
        for op, cv_name, note in OPENCV_PAIRS:
            a, b = ours.get(op, float("nan")), theirs[cv_name]
            print(f"{op:<8} {a:>8.0f}   {cv_name:<12} {b:>8.0f}  {a / b:>11.2f}   {note}")


if __name__ == "__main__":
    main()
