#!/usr/bin/env python3
"""CPU share of one core a game takes in play, per present path, measured in one run.

usage: cpu_share.py <program> <ticks> <script file> [repeats]
Run it under xvfb-run with SDL_VIDEODRIVER=x11. Each repeat starts the game once with
QUINTET_PRESENT=renderer (SDL's renderer, the old path) and once with the automatic choice,
alternating, and prints the medians: (user + system time of all its threads) / wall time.
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def run(program, ticks, script, present):
    env = dict(os.environ, QUINTET_TICKS=str(ticks), QUINTET_INPUT=script, SDL_AUDIODRIVER="dummy")
    env.pop("QUINTET_FAST", None)
    env.pop("QUINTET_HEADLESS", None)
    if present:
        env["QUINTET_PRESENT"] = present
    else:
        env.pop("QUINTET_PRESENT", None)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return 100.0 * cpu / wall


def main():
    program, ticks, script = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    repeats = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    shares = {"renderer": [], "auto": []}
    for _ in range(repeats):
        shares["renderer"].append(run(program, ticks, script, "renderer"))
        shares["auto"].append(run(program, ticks, script, None))
    for name, values in shares.items():
        print(f"{os.path.basename(program)} present={name}: median {statistics.median(values):.1f} % "
              f"of one core ({', '.join(f'{v:.1f}' for v in values)})")


if __name__ == "__main__":
    main()
