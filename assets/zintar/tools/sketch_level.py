#!/usr/bin/env python3
"""Design sketch for zintar's level: lays the terrain out as text (Level1.map).

The map text is the source of the level; this sketch only saves hand-typing the first
layout. Run it once, then edit Level1.map by hand. Legend: ' ' open, G grass, D ground,
S stone (all solid); g d s the same pictures as open backdrop."""
import math
import sys

W, H = 251, 201
m = [[' '] * W for _ in range(H)]

def put(x0, x1, y0, y1, ch):
    for y in range(max(0, y0), min(H - 1, y1) + 1):
        for x in range(max(0, x0), min(W - 1, x1) + 1):
            m[y][x] = ch

def column(x, top, dirt=5, grass=True):
    """Solid ground from row top down: grass, some ground, then stone."""
    put(x, x, top, top, 'G' if grass else 'S')
    put(x, x, top + 1, top + dirt, 'D')
    put(x, x, top + dirt + 1, H - 1, 'S')

def plateau(x0, x1, top, dirt=6):
    for x in range(x0, x1 + 1):
        column(x, top, dirt + round(2.5 * math.sin(x * 0.23) + 1.2 * math.sin(x * 0.61 + 1)))

# Surface plateaus west of the mountain (x from, x to, grass row).
for x0, x1, top in [(2, 14, 70), (15, 24, 68), (25, 34, 66), (35, 40, 68), (47, 60, 69),
                    (61, 66, 66), (67, 74, 63), (75, 84, 64), (85, 92, 67)]:
    plateau(x0, x1, top)
# A floating stone ledge over the hills.
put(69, 76, 58, 58, 'S')
# The mountain: stone with a grass crown, caves carved below.
put(93, 164, 40, 200, 'S')
put(93, 164, 40, 40, 'G')
put(93, 164, 41, 44, 'D')
# Shaft from the sky down to the first tunnel.
put(93, 96, 0, 96, ' ')
# Tunnel 1 and the lower passage.
put(93, 120, 91, 96, ' ')
put(97, 99, 90, 90, ' ')
put(108, 113, 90, 90, ' ')
put(121, 135, 94, 101, ' ')
# The cavern with its dip and ledges.
put(136, 152, 88, 106, ' ')
put(140, 144, 107, 109, ' ')
put(138, 141, 101, 101, 'S')
put(145, 148, 96, 96, 'S')
# The climbing shaft: ledges left and right, the top opening onto the eastern plain.
put(153, 164, 56, 106, ' ')
row, right = 104, True
while row >= 65:
    if right:
        put(160, 164, row, row, 'S')
    else:
        put(153, 157, row, row, 'S')
    row -= 3
    right = not right
put(160, 164, 62, 62, 'G')
put(160, 164, 63, 63, 'D')
# East of the mountain.
for x0, x1, top in [(165, 180, 62), (188, 200, 64), (201, 206, 61), (207, 214, 58), (215, 222, 60)]:
    plateau(x0, x1, top)
# The stone keep at the far end.
put(228, 248, 60, 200, 'S')
put(236, 237, 58, 59, 'S')
put(240, 248, 50, 51, 'S')
put(246, 248, 52, 59, 'S')
put(242, 243, 52, 53, 'S')
# Pits (open to the bottom: a fall out of the level).
for x0, x1 in [(41, 46), (181, 187), (223, 227)]:
    put(x0, x1, 0, H - 1, ' ')
# Side walls of the world.
put(0, 1, 0, H - 1, 'S')
put(249, 250, 0, H - 1, 'S')

sys.stdout.write('# zintar level 1 terrain: 201 rows of 251 tiles; \' \' open, G grass, D ground, S stone (solid), g d s open backdrop.\n')
sys.stdout.write('\n'.join(''.join(r) for r in m) + '\n')
