#!/usr/bin/env python3
"""Dresses the deep ground of zintar's Level1.map: seams of earth through the rock, glinting ore
('*' and '+': rock with a spark or a gold fleck in front), stones in the earth, and dark
earthen back walls down the bottomless shafts.

Only pictures change: solid tiles stay solid ('S', 'D', '*', '+') and open shaft tiles become
open backdrop 'd', so every wall and every path stays where it was.
Deterministic; run it on a map that has not been dressed yet:
    tools/dress_deep.py Level1.map > Level1.map.new && mv Level1.map.new Level1.map"""
import math
import sys

W, H = 251, 201
SOLID = 'GDS'


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, seed):
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash01(xi, yi, seed), hash01(xi + 1, yi, seed)
    c, d = hash01(xi, yi + 1, seed), hash01(xi + 1, yi + 1, seed)
    top, bot = a + (b - a) * sx, c + (d - c) * sx
    return top + (bot - top) * sy


def main(path):
    lines = open(path).read().split('\n')
    header = [l for l in lines if l.startswith('#')]
    rows = [list(l) for l in lines if l and not l.startswith('#')]
    assert len(rows) == H and all(len(r) == W for r in rows)
    orig = [r[:] for r in rows]

    def solid(x, y):
        return 0 <= x < W and 0 <= y < H and orig[y][x] in SOLID

    # Distance (in tiles, square rings) to the nearest tile that is not solid, capped at 4:
    # edges against air, caves and backdrops keep their own picture so every opening still
    # shows its outline.
    def clearance(x, y):
        for r in range(1, 5):
            for dy in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    if max(abs(dx), abs(dy)) == r and 0 <= x + dx < W and 0 <= y + dy < H \
                            and not solid(x + dx, y + dy):
                        return r
        return 5

    surface = [next((y for y in range(H) if orig[y][x] in SOLID), H) for x in range(W)]
    # The lowest row with an opening a creature can stand in (the shafts aside: they are open
    # down to the bottom and filled with backdrop below).
    shafts = {x for x in range(W) if orig[H - 1][x] not in SOLID}
    deepest_opening = max(y for y in range(H) for x in range(W)
                          if x not in shafts and not solid(x, y) and y > surface[x])

    for y in range(H):
        for x in range(W):
            ch = orig[y][x]
            if ch not in 'DS':
                continue
            room = clearance(x, y)
            if room < 3 or x < 3 or x > W - 4:
                continue
            depth = y - surface[x]
            # Thin bent seams of earth run through the rock from one side to the other, so they
            # read as strata; only below every cave and tunnel (and never beside one), so no
            # seam is taken for a passage.
            v = y + 6 * math.sin(x * 0.035) + 2.5 * math.sin(x * 0.11 + 1.7) + 1.5 * noise(x / 14, y / 14, 3)
            seam = y > deepest_opening + 4 and room >= 4 and (v % 13) < 1.6
            # Boulders in the earth near the surface, at least two tiles across.
            boulder = ch == 'D' and noise(x // 2 / 2, y // 2 / 2, 17) > 0.8
            if ch == 'S' and seam:
                rows[y][x] = 'D'
            elif boulder:
                rows[y][x] = 'S'
            elif ch == 'S' and depth > 24 and room >= 4:
                # Ore glinting in the deep rock, in small clusters.
                g = noise(x / 5, y / 5, 41)
                if g > 0.82 and hash01(x, y, 43) > 0.55:
                    rows[y][x] = '*' if hash01(x, y, 47) > 0.5 else '+'

    # Shafts that fall out of the level get an earthen back wall well below their rim (the
    # lower of the two rock faces beside them): seen from the surface a pit still opens onto
    # the sky, and only on the way down does the dark earth close in.
    x = 0
    while x < W:
        if orig[H - 1][x] in SOLID:
            x += 1
            continue
        x0 = x
        while x < W and orig[H - 1][x] not in SOLID:
            x += 1
        x1 = x - 1
        rim = max(surface[max(0, x0 - 1)], surface[min(W - 1, x1 + 1)])
        # A ragged upper edge, so the back wall does not read as a floor to land on.
        for sx in range(x0, x1 + 1):
            start = rim + 22 + int(hash01(sx, rim, 53) * 7)
            for y in range(start, H):
                if orig[y][sx] == ' ':
                    rows[y][sx] = 'd'

    sys.stdout.write('\n'.join(header + [''.join(r) for r in rows]) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
