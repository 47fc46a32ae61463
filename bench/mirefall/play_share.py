#!/usr/bin/env python3
"""Whole-process CPU share of mirefall in play, old beside new, measured in one run.

usage: play_share.py [--repeats N] [--cores 0,1] [--size WxH] [--fullscreen] PROGRAM...
Start it under one Xvfb of the wanted size (xvfb-run -a -s "-screen 0 1920x1080x24").
Every program is started in its own run folder (the folder it lies in), taken into play by
a short input script, and pinned to the given cores; the share is (user + system time of all
its threads) over seconds 3 to 21 of the run divided by the wall time between, in percent of
one core. The programs are run in turn, repeat by repeat, and the medians printed.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SCRIPT = "# Into the game and stand there.\n2 key down RETURN\n3 key up RETURN\n"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime (all threads)


def run(program, script, args):
    env = dict(os.environ, QUINTET_INPUT=script, SDL_AUDIODRIVER="dummy",
               SDL_VIDEODRIVER="x11", QUINTET_TICKS=str(int(64 * (args.last + 3))))
    for v in ("QUINTET_FAST", "QUINTET_HEADLESS", "QUINTET_SHOT", "QUINTET_STATE"):
        env.pop(v, None)
    mode = "--fullscreen" if args.fullscreen else "--windowed"
    p = subprocess.Popen(["taskset", "-c", args.cores, program, mode], env=env,
                         cwd=os.path.dirname(os.path.abspath(program)),
                         stdout=subprocess.DEVNULL, stderr=None if args.verbose else subprocess.DEVNULL)
    start = time.monotonic()
    time.sleep(args.first)
    c0, t0 = cpu_seconds(p.pid), time.monotonic()
    time.sleep(args.last - (t0 - start))
    c1, t1 = cpu_seconds(p.pid), time.monotonic()
    p.kill()
    p.wait()
    return 100.0 * (c1 - c0) / (t1 - t0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("--fullscreen", action="store_true")
    ap.add_argument("--first", type=float, default=3.0)
    ap.add_argument("--last", type=float, default=21.0)
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("programs", nargs="+")
    args = ap.parse_args()
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(SCRIPT)
        script = f.name
    shares = {p: [] for p in args.programs}
    try:
        for _ in range(args.repeats):
            for p in args.programs:
                shares[p].append(run(p, script, args))
    finally:
        os.unlink(script)
    for p, values in shares.items():
        print(f"{p}: median {statistics.median(values):.1f} % "
              f"({', '.join(f'{v:.1f}' for v in values)})")


if __name__ == "__main__":
    sys.exit(main())
