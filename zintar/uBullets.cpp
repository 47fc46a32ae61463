// Bullet spawning into free slots, the flight step with hits and trails, and drawing.
#include "uBullets.h"

#include "RoundEven.h"
#include "engine/Engine.h"
#include "uCreatures.h"
#include "uImg.h"
#include "uLevel.h"
#include "uParticles.h"

std::vector<TBullet> Bullets;

void SpawnBullet(int kind, int angle, double x, double y, double speed) {
    TBullet* b = nullptr;
    for (TBullet& q : Bullets)
        if (q.Active == 0) {
            b = &q;
            break;
        }
    if (!b) {
        if (Bullets.size() >= MaxListRecords) return;
        Bullets.emplace_back();
        b = &Bullets.back();
    }
    b->Kind = uint8_t(kind);
    b->X = float(x);
    b->Y = float(y);
    b->Speed = float(speed);
    b->Angle = angle;
    b->Active = 1;
}

void StepBullets() {
    // Index loop: Burst appends particles, never bullets, but keep it safe anyway.
    for (size_t i = 0; i < Bullets.size(); ++i) {
        TBullet& b = Bullets[i];
        if (b.Active != 1) continue;
        b.OldX = b.X;
        b.OldY = b.Y;
        b.X += b.Speed * M_Cos(b.Angle);
        b.Y += b.Speed * M_Sin(b.Angle);
        if (IsWall(RoundEven(b.X), RoundEven(b.Y))) {
            b.Active = 0;
            Burst(1, b.OldX, b.OldY);
        }
        if (b.X < -20 || b.X > 4020 || b.Y < -20 || b.Y > 3220) b.Active = 0;
        // Runs even when the bullet has just stopped; one bullet can hit several creatures.
        for (TCreature& c : Creatures) {
            if (c.Alive != 1) continue;
            if (c.X - c.HalfWidth < b.X && b.X < c.X + c.HalfWidth && c.Y - c.Top < b.Y &&
                b.Y < c.Y + c.Bottom) {
                b.Active = 0;
                c.VX += 0.1 * M_Cos(b.Angle);
                c.VY += 0.1 * M_Sin(b.Angle);
                c.Alerted = 1;
                Burst(2, c.X, c.Y);
                c.Health -= 5;
            }
        }
        if (RoundEven(b.X) != RoundEven(b.OldX) || RoundEven(b.Y) != RoundEven(b.OldY))
            AddParticle(IMG_TRAIL, false, false, b.X, b.Y, 0, 0, 100, false);
    }
}

void DrawBullets() {
    if (Images.size() <= IMG_BULLET) return;
    const PTexture t = Images[IMG_BULLET];
    for (const TBullet& b : Bullets)
        if (b.Active == 1 && b.Kind == 1)
            SSprite_Draw(t, float(RoundEven(b.X) - 8), float(RoundEven(b.Y) - 8), float(t->Width),
                         float(t->Height), 255, 0, 1);
}
