#!/usr/bin/env python3
"""CPU share of whole processes in play, measured side by side in one run.

usage: play_share.py [--repeats N] [--from S] [--to S] [--cores LIST] NAME=COMMAND ...
Run it under xvfb-run (e.g. -s "-screen 0 1280x1024x24"). Each repeat starts every command
once, in turn, pinned with taskset to the given cores, and takes user + system time of all
the process's threads between seconds FROM and TO after its start, over that wall time.
Prints each command's median and every command's ratio to the last one (the peer).

For krobo, COMMAND is its program; the environment plays the recorded full game in real
time (QUINTET_INPUT, QUINTET_TICKS are set unless given). Example:
  xvfb-run -a -s "-screen 0 1280x1024x24" bench/krobo/play_share.py \\
      new=build/run/krobo/krobo old=/tmp/old/build/run/krobo/krobo \\
      "peer=/usr/games/blobwars -window -noaudio -map data/grasslands1"
"""
import argparse
import os
import shlex
import statistics
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "krobo", "tests", "scripts", "full_game.txt")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime (fields 14 and 15 of the line) cover every thread of the process
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(command, start, stop, cores, home):
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", HOME=home)
    for k in ("QUINTET_FAST", "QUINTET_HEADLESS"):
        env.pop(k, None)
    env.setdefault("QUINTET_INPUT", os.path.abspath(SCRIPT))
    env.setdefault("QUINTET_TICKS", str(int((stop + 5) * 60)))
    argv = ["taskset", "-c", cores] + shlex.split(command)
    p = subprocess.Popen(argv, env=env, cwd=os.path.dirname(shlex.split(command)[0]) or None,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    t0 = time.monotonic()
    try:
        time.sleep(start)
        c0, w0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(stop - start)
        c1, w1 = cpu_seconds(p.pid), time.monotonic()
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    if w0 - t0 > start + 1:
        raise RuntimeError(f"{command}: measurement started late")
    return 100.0 * (c1 - c0) / (w1 - w0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeats", type=int, default=5)
    ap.add_argument("--from", dest="start", type=float, default=3.0)
    ap.add_argument("--to", dest="stop", type=float, default=21.0)
    ap.add_argument("--cores", default="0,1")
    ap.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    a = ap.parse_args()
    named = [c.split("=", 1) for c in a.commands]
    shares = {n: [] for n, _ in named}
    with tempfile.TemporaryDirectory() as home:
        for _ in range(a.repeats):
            for n, c in named:
                shares[n].append(run(c, a.start, a.stop, a.cores, home))
    peer = statistics.median(shares[named[-1][0]])
    for n, _ in named:
        m = statistics.median(shares[n])
        print(f"{n}: median {m:.1f} % of one core, {m / peer:.2f}x {named[-1][0]} "
              f"({', '.join(f'{v:.1f}' for v in shares[n])})")


if __name__ == "__main__":
    main()
