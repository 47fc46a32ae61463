#!/usr/bin/env python3
"""Whole-process CPU share of the 2D games in play, full screen against the window, for one or
more builds side by side (to compare the present paths of two checkouts in one run).

usage: fullscreen_share.py [--repeats N] [--games krobo,varkon,...] NAME=RUN_DIR [NAME=RUN_DIR...]
RUN_DIR is a build's run/ folder (it holds krobo/krobo, varkon/varkon, ...). Run it under
  xvfb-run -a -s "-screen 0 1920x1080x24" bench/host/fullscreen_share.py ...
Each game plays a fixed script on two cores (`taskset -c 0,1`, --cpus); the share is (user + system
time of all its threads) over seconds 3 to 21 of play, divided by those 18 seconds. Runs
alternate build, mode and game within each repeat; the medians are printed with the
full-screen / window ratios.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# Scripts that reach play quickly and keep playing; ticks are the games' own.
SCRIPTS = {
    "krobo": "10 mouse move 320 203\n20 mouse down left\n22 mouse up left\n23 key down RIGHT\n"
    + "".join(f"{t} key down UP\n{t + 5} key up UP\n" for t in range(200, 4000, 90)),
    "varkon": "10 key down RETURN\n11 key up RETURN\n20 key down RETURN\n21 key up RETURN\n"
    "30 key down RIGHT\n"
    + "".join(f"{t} key down C\n{t + 3} key up C\n" for t in range(60, 6000, 50)),
    "sprintal": None,  # its own playthrough, then it holds the last keys
    "zintar": "2 mouse move 392 262\n3 key down D\n"
    + "".join(f"{t} mouse down left\n{t + 10} mouse up left\n" for t in range(5, 6000, 40)),
}
FROM_S, TO_S = 3.0, 21.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / tick  # utime, stime of all threads


def one_run(run_dir, game, fullscreen, script_path, cpus):
    exe = os.path.join(run_dir, game, game)
    # A home and runtime folder of its own: no settings kept, and no other copy of the game
    # (a test run meanwhile) taken for this one by the single-instance lock.
    with tempfile.TemporaryDirectory(prefix="fs-share-") as home:
        env = dict(os.environ, QUINTET_INPUT=script_path, SDL_AUDIODRIVER="dummy",
                   SDL_VIDEODRIVER="x11", HOME=home, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home,
                   XDG_CACHE_HOME=home, XDG_RUNTIME_DIR=home)
        for k in ("QUINTET_FAST", "QUINTET_HEADLESS", "QUINTET_TICKS", "QUINTET_PRESENT"):
            env.pop(k, None)
        args = ["taskset", "-c", cpus, exe, "--fullscreen" if fullscreen else "--windowed"]
        err_path = os.path.join(home, "stderr.txt")
        err = open(err_path, "w")
        p = subprocess.Popen(args, cwd=os.path.dirname(exe), env=env,
                             stdout=subprocess.DEVNULL, stderr=err)
        try:
            start = time.monotonic()
            time.sleep(FROM_S)
            c0, t0 = cpu_seconds(p.pid), time.monotonic()
            time.sleep(TO_S - (t0 - start))
            c1, t1 = cpu_seconds(p.pid), time.monotonic()
            if p.poll() is not None:
                err.close()
                with open(err_path) as f:
                    raise RuntimeError(f"{exe} ended before {TO_S} s: {f.read()[-500:]}")
            return 100.0 * (c1 - c0) / (t1 - t0)
        finally:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
            err.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeats", type=int, default=3)
    ap.add_argument("--games", default="krobo,varkon,sprintal,zintar")
    ap.add_argument("--cpus", default="0,1", help="the cores the games run on")
    ap.add_argument("builds", nargs="+", help="NAME=RUN_DIR")
    a = ap.parse_args()
    builds = [b.split("=", 1) for b in a.builds]
    games = a.games.split(",")
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.normpath(os.path.join(here, "..", ".."))
    scripts = {}
    tmp = tempfile.mkdtemp(prefix="fs-share-scripts-")
    for g in games:
        path = os.path.join(tmp, g + ".txt")
        text = SCRIPTS[g]
        if text is None:
            with open(os.path.join(source, "sprintal", "tests", "playthrough.txt")) as f:
                text = f.read()
        with open(path, "w") as f:
            f.write(text)
        scripts[g] = path
    shares = {}
    for r in range(a.repeats):
        for g in games:
            for name, run_dir in builds:
                for full in (False, True):
                    v = one_run(run_dir, g, full, scripts[g], a.cpus)
                    shares.setdefault((g, name, full), []).append(v)
                    print(f"repeat {r + 1} {g} {name} {'full' if full else 'window'}: {v:.1f} %",
                          file=sys.stderr, flush=True)
    print("| game | build | window | full screen | full / window |")
    print("|---|---|---|---|---|")
    for g in games:
        for name, _ in builds:
            w = statistics.median(shares[(g, name, False)])
            f = statistics.median(shares[(g, name, True)])
            print(f"| {g} | {name} | {w:.1f} % | {f:.1f} % | ×{f / w:.2f} |")


if __name__ == "__main__":
    main()
