// The monsters' decisions: they stand until they notice the player, then chase and bite.
#include "uAI.h"

#include <cstdlib>

#include "RoundEven.h"
#include "engine/Engine.h"
#include "uCreatures.h"
#include "uLevel.h"
#include "uRandom.h"

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Open interval test.
bool Inside(int v, int lo, int hi) {
    return lo < v && v < hi;
}

void ThinkMonster(TCreature& m, const TCreature& player) {
    const int mx = RoundEven(m.X), my = RoundEven(m.Y);
    const int px = RoundEven(player.X), py = RoundEven(player.Y);
    if (!m.Alerted) {
        const double d = M_Distance(mx, my, px, py);
        const bool facing = (FacesLeft(m) && m.X > player.X) || (!FacesLeft(m) && m.X < player.X);
        if (d < 40 || (d < 400 && facing && LineOfSight(mx, my - 10, px, py))) m.Alerted = 1;
    }
    if (!m.Alerted) return;  // unnoticed: inputs stay 0, it stands still

    bool chase = false;
    if (player.Alive == 1) {
        if (Inside(px, mx - 400, mx - 20) && Inside(py, my - 150, my + 150)) {
            chase = true;
            if (RoundEven(m.Angle) == 0 && Random(10) == 1) m.Angle = 180;
        }
        if (Inside(px, mx + 20, mx + 400) && Inside(py, my - 150, my + 150)) {
            chase = true;
            if (RoundEven(m.Angle) == 180 && Random(10) == 1) m.Angle = 0;
        }
        if (Inside(px, mx - 40, mx - 5) && Inside(py, my - 26, my + 26)) {
            chase = true;
            m.Angle = 180;
            m.Attacking = 1;
            m.Reload = 3000;
        }
        if (Inside(px, mx + 5, mx + 40) && Inside(py, my - 26, my + 26)) {
            chase = true;
            m.Angle = 0;
            m.Attacking = 1;
            m.Reload = 3000;
        }
    }
    if (chase && !m.Attacking) {
        if (py < my && Random(70) == 1) m.JumpInput = 1;
        if (m.StuckTicks > 50 && Random(30) == 1) m.JumpInput = 1;
        if (m.StuckTicks > 200) chase = false;
    }
    if (!chase) {
        const int r = Random(150);
        if ((r == 1 && m.TurnDelay <= 0) || m.StuckTicks > 100) {
            m.Angle = m.Angle == 0 ? 180 : 0;
            m.TurnDelay = 50;
            m.StuckTicks = 0;
        }
        if (Random(250) == 1) m.JumpInput = 1;
    }
    if (m.TurnDelay > 0) --m.TurnDelay;
    if (!m.Attacking) {
        m.LeftInput = FacesLeft(m) ? 1 : 0;
        m.RightInput = FacesLeft(m) ? 0 : 1;
    } else {
        m.LeftInput = 0;
        m.RightInput = 0;
    }
    if (RoundEven(m.X) == RoundEven(m.OldX))
        ++m.StuckTicks;
    else
        m.StuckTicks = 0;
}

}  // namespace

bool LineOfSight(int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int sx = Sign(dx), sy = Sign(dy);
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int n = adx > ady ? adx : ady;
    int x = x1, y = y1, ex = 0, ey = 0;
    for (int i = 0; i < n; ++i) {
        ex += adx;
        ey += ady;
        if (ex > n) {
            ex -= n;
            x += sx;
        }
        if (ey > n) {
            ey -= n;
            y += sy;
        }
        if (IsWall(x, y)) return false;
    }
    return true;
}

void ThinkCreatures() {
    if (Creatures.size() < 2) return;
    const TCreature& player = Creatures[0];
    for (size_t i = 1; i < Creatures.size(); ++i) {
        TCreature& c = Creatures[i];
        if (c.Alive != 1) continue;
        if (c.Kind == KIND_MONSTER) ThinkMonster(c, player);
        if (c.RightInput == 1) c.Angle = 0;
        if (c.LeftInput == 1) c.Angle = 180;
    }
}
