// Creature set-up, the fixed-step platform physics with wall probes, bites and drawing.
#include "uCreatures.h"

#include <cmath>

#include "RoundEven.h"
#include "uImg.h"
#include "uLevel.h"
#include "uParticles.h"

std::vector<TCreature> Creatures;

namespace {

enum class Probe { Clear, Walk, End };

// Offsets from start in steps of 15 while below end; a step past end also tests end itself.
template <class Solid>
Probe Walk(int start, int end, Solid solid) {
    int o = start;
    do {
        if (solid(o)) return Probe::Walk;
        o += 15;
    } while (o < end);
    if (o > end && solid(end)) return Probe::End;
    return Probe::Clear;
}

PTexture Picture(int n) {
    return n >= 0 && n < int(Images.size()) ? Images[size_t(n)] : nullptr;
}
float PicW(int n) {
    const PTexture t = Picture(n);
    return t ? float(t->Width) : 0.0f;
}
float PicH(int n) {
    const PTexture t = Picture(n);
    return t ? float(t->Height) : 0.0f;
}

void Probes(TCreature& c) {
    const int px = RoundEven(c.X), py = RoundEven(c.Y);
    const int w = c.HalfWidth, t = c.Top, b = c.Bottom;
    if (Walk(-t, b, [&](int o) { return IsWall(px - w - 1, py + o); }) != Probe::Clear && c.VX < 0)
        c.VX = 0;
    if (Walk(-t, b, [&](int o) { return IsWall(px + w + 1, py + o); }) != Probe::Clear && c.VX > 0)
        c.VX = 0;
    if (Walk(-w, w, [&](int o) { return IsWall(px + o, py - t - 1); }) != Probe::Clear && c.VY < 0)
        c.VY = 0;
    auto feet = [&](int o) { return IsWall(px + o, py + b + 1); };
    if (Walk(-w, w, feet) != Probe::Clear && c.VY > 0) c.VY = 0;
    if (c.JumpInput == 1) {
        const Probe j = Walk(-w, w, feet);
        if (j == Probe::Walk || (j == Probe::End && c.VY > 0)) c.VY = -0.12f;
    }
}

void Animate(TCreature& c) {
    const bool left = FacesLeft(c);
    if (c.VX < 0) c.Frame += left ? 0.02 : -0.02;
    if (c.VX > 0) c.Frame += left ? -0.02 : 0.02;
    if (RoundEven(c.Frame) > c.FrameCount) c.Frame = 0;
    if (RoundEven(c.Frame) < 0) c.Frame = c.FrameCount;
    if (c.VX == 0) c.Frame = 0;
}

void Bite(TCreature& c) {
    c.AttackFrame += 0.02;
    if (RoundEven(c.AttackFrame) > RoundEven(c.AttackFrameCount)) {
        c.AttackFrame = 0;
        c.Attacking = 0;
        c.HitDone = 0;
    }
    if (RoundEven(c.AttackFrame) != 11 || c.HitDone != 0 || Creatures.empty()) return;
    TCreature& p = Creatures[0];
    const int px = RoundEven(c.X), py = RoundEven(c.Y);
    const int a = RoundEven(c.Angle);
    const bool vertical = py - 26 < p.Y && p.Y < py + 26;
    if ((a == 180 && px - 40 < p.X && p.X < px - 5 && vertical) ||
        (a == 0 && px + 5 < p.X && p.X < px + 40 && vertical)) {
        c.HitDone = 1;
        if (p.Health > 0) p.Health -= 20;
        Burst(2, p.X, p.Y);
    }
}

void Step(TCreature& c) {
    c.OldX = c.X;
    c.OldY = c.Y;
    if (c.VY < 0.2) c.VY += 0.0001;
    if (c.LeftInput && c.VX > -0.08) c.VX -= 0.0005;
    if (c.RightInput && c.VX < 0.08) c.VX += 0.0005;
    if (c.VX > 0) c.VX -= 0.00015;
    if (c.VX < 0) c.VX += 0.00015;
    if (-0.0002 < c.VX && c.VX < 0.0002) c.VX = 0;
    Probes(c);
    c.JumpInput = 0;
    if (c.Reload > 0) --c.Reload;
    if (c.Reload < 950) c.Attacking = 0;
    c.VY = std::fmax(-1.0f, std::fmin(1.0f, c.VY));
    c.VX = std::fmax(-1.0f, std::fmin(1.0f, c.VX));
    Animate(c);
    if (c.Kind == KIND_MONSTER && c.Attacking == 1) Bite(c);
    c.Y += c.VY;
    c.X += c.VX;
    if (std::fabs(c.VY) < 0.01) c.Y = c.OldY;  // tiny vertical speeds do not move
    if (c.Y > 3400) c.Alive = 0;               // fell out of the level
    if (c.Health < 1) {
        c.Alive = 0;
        Burst(3, c.X, c.Y);
        c.Health = 0;
    }
}

void DrawMan(const TCreature& c, int x0, int y0) {
    const bool left = FacesLeft(c);
    const int mode = left ? 3 : 1;
    if (c.VX == 0)
        SSprite_Draw(Picture(IMG_MAN_STAND), float(x0), float(y0), PicW(2), PicH(2), 255, 0, mode);
    else
        ASprite_Draw(Picture(IMG_MAN_RUN), float(x0), float(y0), 64, 64, RoundEven(c.Frame) + 1,
                     255, 0, mode);
    if (left) {
        SSprite_Draw(Picture(IMG_HEAD), float(x0 + 3), float(y0), PicW(4), PicH(4), 255,
                     (c.Angle - 90) / 2 + 135, 5);
    } else {
        const int angle = c.Angle <= 90 ? c.Angle / 2 : (c.Angle - 270) / 2 + 315;
        SSprite_Draw(Picture(IMG_HEAD), float(x0 - 3), float(y0), PicW(4), PicH(4), 255, angle, 1);
    }
    const int gun = c.Attacking ? IMG_WEAPON_FIRE : IMG_WEAPON;
    SSprite_Draw(Picture(gun), float(x0), float(y0), PicW(2), PicH(2), 255, c.Angle, left ? 5 : 1);
}

void DrawMonster(const TCreature& c, int x0, int y0) {
    const bool left = FacesLeft(c);
    const int x = left ? x0 - 10 : x0 + 10;
    const int mode = left ? 1 : 3;
    const int frame = c.VX == 0 ? 1 : RoundEven(c.Frame) + 1;
    ASprite_Draw(Picture(IMG_MONSTER), float(x), float(y0), 64, 64, frame, 255, 0, mode);
    if (!c.Attacking)
        SSprite_Draw(Picture(IMG_MON_HEAD), float(x), float(y0), PicW(20), PicH(20), 255, 0, mode);
    else
        ASprite_Draw(Picture(IMG_MON_BITE), float(x), float(y0), 64, 64,
                     RoundEven(c.AttackFrame) + 1, 255, 0, mode);
}

}  // namespace

void SetupCreatures() {
    for (TCreature& c : Creatures) {
        if (c.Kind == KIND_MAN) {
            c.Health = 100;
            c.FrameCount = 11;
            c.HalfWidth = 8;
            c.Top = 18;
            c.Bottom = 18;
        } else if (c.Kind == KIND_MONSTER) {
            c.Health = 20;
            c.FrameCount = 16;
            c.HalfWidth = 15;
            c.Top = 18;
            c.Bottom = 26;
            c.AttackFrameCount = 13;
        }
    }
}

void StepCreatures() {
    for (TCreature& c : Creatures)
        if (c.Alive == 1) Step(c);
}

void DrawCreatures() {
    for (const TCreature& c : Creatures) {
        if (c.Alive != 1) continue;
        const int x0 = RoundEven(c.X) - 32, y0 = RoundEven(c.Y) - 32;
        if (c.Kind == KIND_MAN)
            DrawMan(c, x0, y0);
        else if (c.Kind == KIND_MONSTER)
            DrawMonster(c, x0, y0);
    }
}
