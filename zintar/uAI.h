// Monster behaviour once per tick: noticing, chasing, biting, wandering; line of sight.
#pragma once

void ThinkCreatures();
// True when no solid tile lies on the pixel line from (x1, y1) toward (x2, y2).
bool LineOfSight(int x1, int y1, int x2, int y2);
