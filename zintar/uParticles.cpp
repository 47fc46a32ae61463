// Particle bursts, their fading, falling and bouncing step, and their drawing.
#include "uParticles.h"

#include "RoundEven.h"
#include "engine/Engine.h"
#include "uImg.h"
#include "uLevel.h"
#include "uRandom.h"

std::vector<TParticle> Particles;

void AddParticle(int picture, bool gravity, bool bounce, double x, double y, double vx, double vy,
                 double alpha, bool spinning) {
    TParticle* p = nullptr;
    for (TParticle& q : Particles)
        if (q.Active == 0) {
            p = &q;
            break;
        }
    if (!p) {
        if (Particles.size() >= MaxListRecords) return;  // a full 16-bit list drops the spawn
        Particles.emplace_back();
        p = &Particles.back();
    }
    p->Picture = uint8_t(picture);
    p->Gravity = gravity;
    p->Bounce = bounce;
    p->X = float(x);
    p->Y = float(y);
    p->VX = float(vx);
    p->VY = float(vy);
    p->Alpha = float(alpha);
    p->Spinning = spinning;
    p->Rotation = 0;
    p->RestSteps = 0;
    p->Active = 1;
}

namespace {

// One particle of a burst: direction a, speed s.
void Throw(int picture, bool bounce, double x, double y, int a, double s, double alpha, bool spin) {
    AddParticle(picture, true, bounce, x, y, s * M_Cos(a), s * M_Sin(a), alpha, spin);
}

}  // namespace

void Burst(int kind, double x, double y) {
    switch (kind) {
        case 1:  // bullet hits a wall: sparks
            for (int i = 0; i < 8; ++i) {
                const int a = 45 * i + Random(45);
                const double s = 0.02 + 0.001 * Random(20);
                Throw(IMG_SPARK, false, x, y, a, s, 200 + Random(50), false);
            }
            break;
        case 2:  // bullet or bite hits a creature: blood
            for (int i = 0; i < 4; ++i) {
                const int a = 90 * i + Random(90);
                const double s = 0.04 + 0.001 * Random(20);
                Throw(IMG_BLOOD, false, x, y, a, s, 200 + Random(50), false);
            }
            break;
        case 3:  // a creature dies: blood and pieces
            for (int i = 0; i < 18; ++i) {
                const int a = 20 * i + Random(20);
                const double s = 0.02 + 0.001 * Random(40);
                Throw(IMG_BLOOD, false, x, y, a, s, 200 + Random(50), false);
            }
            for (int i = 0; i < 6; ++i) {
                const int a = 60 * i + Random(60);
                const double s = 0.02 + 0.002 * Random(40);
                const int picture = IMG_PIECE1 + Random(4);
                const double px = x + Random(20) - 10;
                const double py = y + Random(30) - 15;
                Throw(picture, true, px, py, a, s, 255, true);
            }
            break;
        default:
            break;
    }
}

void StepParticles() {
    for (TParticle& p : Particles) {
        if (p.Active != 1) continue;
        p.OldX = p.X;
        p.OldY = p.Y;
        p.X += p.VX;
        p.Y += p.VY;
        if (p.Alpha < 255) p.Alpha -= 0.2;
        if (p.Alpha < 0) {
            p.Active = 0;
            p.Alpha = 0;
        }
        if (p.Gravity) {
            if (p.VY < 0.4) p.VY += 0.00006;
            const int rx = RoundEven(p.X), ry = RoundEven(p.Y);
            if (ry / 16 > 200) {
                p.Active = 0;  // below the level
            } else if (!p.Bounce) {
                if (IsWall(rx, ry)) p.Active = 0;
            } else if (IsWall(rx, ry)) {
                if (!IsWall(RoundEven(p.OldX), ry)) p.VX = -0.5f * p.VX;
                if (!IsWall(rx, RoundEven(p.OldY))) {
                    p.VY = -0.5f * p.VY;
                    p.VX = 0.5f * p.VX;
                }
                if (-0.0002 < p.VX && p.VX < 0.0002) p.VX = 0;
                if (-0.0002 < p.VY && p.VY < 0.0002) p.VY = 0;
                if (p.VY == 0) ++p.RestSteps;
                if (p.RestSteps > 30 && p.Alpha == 255) p.Alpha = 254;  // starts to fade
            }
        }
        if (p.Spinning) p.Rotation += 4 * p.VX;
    }
}

void DrawParticles() {
    for (const TParticle& p : Particles) {
        if (p.Active != 1 || p.Picture >= Images.size()) continue;
        const PTexture t = Images[p.Picture];
        if (!t) continue;
        const int w = t->Width, h = t->Height;
        SSprite_Draw(t, float(RoundEven(p.X) - w / 2), float(RoundEven(p.Y) - h / 2), float(w),
                     float(h), RoundEven(p.Alpha), RoundEven(p.Rotation), 1);
    }
}
