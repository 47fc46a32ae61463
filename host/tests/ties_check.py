#!/usr/bin/env python3
"""No two object files of host/ need each other: A uses a host:: symbol B defines, and B one
of A's. Arguments: nm, then the object files (unity batches count as one file)."""
import os
import subprocess
import sys


def symbols(nm, obj, flags):
    out = subprocess.run([nm, "-C", *flags, obj], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split(None, 2) if "-u" not in flags else [None, *line.split(None, 1)]
        if len(parts) == 3 and "host::" in parts[2]:
            names.add(parts[2])
    return names


def main():
    nm, objs = sys.argv[1], sorted(set(sys.argv[2:]))
    defined = {o: symbols(nm, o, ["--defined-only", "-g"]) for o in objs}
    used = {o: symbols(nm, o, ["-u"]) for o in objs}
    ties = []
    for i, a in enumerate(objs):
        for b in objs[i + 1:]:
            ab, ba = used[a] & defined[b], used[b] & defined[a]
            if ab and ba:
                ties.append(f"{os.path.basename(a)} <-> {os.path.basename(b)}: "
                            f"{sorted(ab)[0]} / {sorted(ba)[0]}")
    for t in ties:
        print(t)
    print(f"{len(objs)} files, {len(ties)} two-way ties")
    return 1 if ties else 0


if __name__ == "__main__":
    sys.exit(main())
