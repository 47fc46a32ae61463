#!/usr/bin/env python3
"""CPU share of one core a game takes, measured in one run.

usage:
  cpu_share.py <program> <ticks> <script file> [repeats]
      Each repeat starts the game once with QUINTET_PRESENT=renderer (SDL's renderer, the old
      path) and once with the automatic choice, alternating, and prints the medians of
      (user + system time of all its threads) / wall time over the whole run.
  cpu_share.py inplay <build dir> [--old <old build dir>] [--repeats N] [--games a,b,...]
                      [--peer | --no-peer]
      The in-play share of each game: started with a script that gets it into play and keeps
      the hero moving, user + system time of the whole process from second 3 to second 21,
      medians over the repeats. With --old the same for a second build, run by turns; the peer
      is blobwars (Debian's 2D SDL platform shooter, its first map played through xdotool,
      seconds counted from when play begins) when it and xdotool are installed.
      bench/share_all.sh runs this on its own Xvfb display, pinned to two cores.
Run it under an X server (SDL_VIDEODRIVER=x11).
"""
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

FROM_S, TO_S = 3.0, 21.0
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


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


# ---- in play -----------------------------------------------------------------------------------


def presses(tick, key, hold=1):
    return [(tick, f"key down {key}"), (tick + hold, f"key up {key}")]


def script_text(events):
    return "".join(f"{t} {e}\n" for t, e in sorted(events, key=lambda te: te[0]))


def varkon_script():
    # 100 ticks a second: PLAY, LEVEL1, then walk right, jumping and firing in turns.
    ev = presses(10, "RETURN") + presses(20, "RETURN") + [(30, "key down RIGHT")]
    for t in range(40, 3000, 40):
        ev += presses(t, "UP", 20)
    for t in range(35, 3000, 30):
        ev += presses(t, "Z", 3)
    return script_text(ev)


def mirefall_script():
    ev = presses(2, "RETURN") + [(20, "key down RIGHT")]
    for t in range(40, 6000, 50):
        ev += presses(t, "SPACE", 5)
    return script_text(ev)


def zintar_script():
    ev = [(5, "mouse move 420 300"), (6, "key down RIGHT"), (8, "mouse down left")]
    for t in range(30, 6000, 60):
        ev += presses(t, "UP", 10)
    return script_text(ev)


def file_script(path):
    with open(os.path.join(SOURCE, path)) as f:
        return f.read()


# name: (program, script, arguments); "varkon-menu" is varkon left on its main menu, where
# nothing moves.
GAMES = {
    "krobo": ("krobo", lambda: file_script("krobo/tests/scripts/level1.txt"), []),
    "varkon": ("varkon", varkon_script, []),
    "sprintal": ("sprintal", lambda: file_script("sprintal/tests/playthrough.txt"), []),
    "mirefall": ("mirefall", mirefall_script, ["--windowed"]),  # it would ask otherwise
    "zintar": ("zintar", zintar_script, []),
    "varkon-menu": ("varkon", lambda: "", []),
}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def share_between(argv, env, cwd, start_play=None):
    """Starts argv, returns 100 x CPU seconds / wall seconds from FROM_S to TO_S of play.

    start_play(process) gets a program into play and returns when it is; without it play starts
    at once (the games' scripts are there within a few ticks)."""
    start = time.monotonic()
    p = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if start_play:
            start_play(p)
            start = time.monotonic()
        time.sleep(max(0.0, FROM_S - (time.monotonic() - start)))
        c0, t0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(max(0.0, TO_S - (t0 - start)))
        c1, t1 = cpu_seconds(p.pid), time.monotonic()
        if p.poll() is not None:
            raise RuntimeError(f"{argv[0]} ended before second {TO_S:.0f}")
        return 100.0 * (c1 - c0) / (t1 - t0)
    finally:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def game_share(build, game):
    name, make_script, arguments = GAMES[game]
    program = os.path.join(build, "run", name, name)
    with tempfile.TemporaryDirectory(prefix=f"share-{game}-") as work:
        script = os.path.join(work, "input.txt")
        with open(script, "w") as f:
            f.write(make_script())
        env = dict(os.environ, QUINTET_TICKS="1000000", QUINTET_INPUT=script, QUINTET_SEED="1",
                   SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), XDG_RUNTIME_DIR=work, HOME=work)
        for name in ("QUINTET_FAST", "QUINTET_HEADLESS", "QUINTET_PRESENT", "QUINTET_STATE", "QUINTET_SHOT"):
            env.pop(name, None)
        return share_between([program, *arguments], env, os.path.dirname(program))


PEER = "/usr/games/blobwars"


def xdotool(*args):
    subprocess.run(["xdotool", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=15)


def peer_share():
    keys = []

    def play(p):
        # Past its licence screen (it takes keys once loaded), then walk right and jump now and
        # then, as the games' scripts do. Without a window manager the pointer gives the focus.
        time.sleep(3.0)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(p.pid)],
                               capture_output=True, text=True, timeout=15).stdout.split()
        xdotool("mousemove", "640", "512")
        if found:
            xdotool("windowfocus", "--sync", found[-1])
        for _ in range(3):
            xdotool("keydown", "space")
            time.sleep(0.3)
            xdotool("keyup", "space")
            time.sleep(1.0)
        keys.append(subprocess.Popen(
            ["sh", "-c", "xdotool keydown Right; "
             "while sleep 0.4; do xdotool keydown Up; sleep 0.2; xdotool keyup Up; done"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))

    with tempfile.TemporaryDirectory(prefix="share-peer-") as work:
        env = dict(os.environ, HOME=work, SDL_AUDIODRIVER="dummy")
        try:
            return share_between([PEER, "-window", "-map", "data/grasslands1"], env, work, play)
        finally:
            for k in keys:
                os.killpg(k.pid, signal.SIGTERM)
                k.wait()
            xdotool("keyup", "Right")


def inplay(args):
    build = os.path.abspath(args[0])
    old, repeats, games, peer = None, 3, list(GAMES), os.path.exists(PEER) and shutil.which("xdotool")
    i = 1
    while i < len(args):
        if args[i] == "--old":
            old, i = os.path.abspath(args[i + 1]), i + 2
        elif args[i] == "--repeats":
            repeats, i = int(args[i + 1]), i + 2
        elif args[i] == "--games":
            games, i = args[i + 1].split(","), i + 2
        elif args[i] == "--peer":
            peer, i = True, i + 1
        elif args[i] == "--no-peer":
            peer, i = False, i + 1
        else:
            sys.exit(f"unknown option {args[i]}")
    shares = {}
    for r in range(repeats):
        if peer:
            shares.setdefault("peer", []).append(peer_share())
        for g in games:
            shares.setdefault((g, "new"), []).append(game_share(build, g))
            if old and os.path.exists(os.path.join(old, "run", GAMES[g][0], GAMES[g][0])):
                shares.setdefault((g, "old"), []).append(game_share(old, g))
        print(f"repeat {r + 1}/{repeats} done", file=sys.stderr)
    med = {k: statistics.median(v) for k, v in shares.items()}
    fmt = lambda k: f"{med[k]:5.1f} % ({', '.join(f'{v:.1f}' for v in shares[k])})"
    if peer:
        print(f"peer blobwars: {fmt('peer')}")
    for g in games:
        line = f"{g:9s} {fmt((g, 'new'))}"
        if peer:
            line += f"  {med[(g, 'new')] / med['peer']:.2f}x the peer"
        if (g, "old") in shares:
            line += f" | old {fmt((g, 'old'))}"
            if peer:
                line += f"  {med[(g, 'old')] / med['peer']:.2f}x the peer"
            line += f" | new/old {med[(g, 'new')] / med[(g, 'old')]:.2f}"
        print(line)
    return 0


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "inplay":
        return inplay(sys.argv[2:])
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
