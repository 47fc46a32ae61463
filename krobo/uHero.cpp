// The hero: controls, jumping and the double jump, knives, the following camera, dying and
// flying back to the start.
#include <algorithm>
#include <cmath>

#include "pack/Particles.h"
#include "uActors.h"
#include "uMain.h"

namespace {
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kSpace = 57;
}

TKrobo::TKrobo(pack::TSpriteEngine* engine) : TPerson(engine) {
    SetImageName("johnny");
    AnimCount = PatternCount();
    AnimStart = 2;
    AnimPos = 2;
    PatternIndex = 2;
    AnimSpeed = 0;
    AnimLooped = true;
    DoAnimate = true;
    Collisioned = true;
    Collide = {10, 0, ImageWidth() - 10, ImageHeight() - 3};
}

void TKrobo::Die() {
    if (Dying) return;
    TfrmMain& f = *frmMain;
    Dying = true;
    Particles = f.Particles->Create(f.DeathEffect, f.Img("particles"), X, Y);
    f.Particles->Start(Particles);
    Velocity = {0, 0};
    DeathPhase = 0;
    Alpha = 128;
    DoAnimate = false;
    AnimPos = float(AnimStart);
    PatternIndex = AnimStart;
    f.Score -= 300;
    f.Lives -= 1;
}

void TKrobo::MoveCamera() {
    TfrmMain& f = *frmMain;
    pack::TSpriteEngine& w = *f.World;
    const int d = f.Keyboard.Key(kDown) && OnGround ? 160 : 320;
    int g =
        std::max(TruncInt(Distance({X, Y}, {float(w.WorldX + 320), float(w.WorldY + d)})) / 13, 2);
    if (d == 160) g = std::max(g / 2, 2);
    const int tx = TruncInt(X) - 320, ty = TruncInt(Y) - d;
    if (float(w.WorldX) > X - 320) w.WorldX = std::max(w.WorldX - g, tx);
    if (float(w.WorldX) < X - 320) w.WorldX = std::min(w.WorldX + g, tx);
    if (float(w.WorldY) > Y - float(d)) w.WorldY = std::max(w.WorldY - g, ty);
    if (float(w.WorldY) < Y - float(d)) w.WorldY = std::min(w.WorldY + g, ty);
    w.WorldX = std::min(std::max(w.WorldX, 0), f.Map->Width * 32 - 640);
    w.WorldY = std::min(std::max(w.WorldY, 0), f.Map->Height * 32 - 480);
}

void TKrobo::Move() {
    TPerson::Move();
    if (ShotDelay > 0) --ShotDelay;
    MoveCamera();
    TfrmMain& f = *frmMain;
    if (Y > float(f.Map->Height * 32) || f.Health == 0) Die();
    Collisioned = !Dying;
    if (Dying)
        DeathStep();
    else
        Controls();
}

void TKrobo::Controls() {
    TfrmMain& f = *frmMain;
    if (f.Score >= 10000) {
        f.Lives += 1;
        f.Score -= 10000;
        f.ShowPopup("+1 ЖИЗНЬ!", 0xFF00FF);
    }
    if (DoubleJumpTime > 0) --DoubleJumpTime;
    if (f.Keyboard.Key(kRight)) Accelerate(WalkSpeed, 0);
    if (f.Keyboard.Key(kLeft)) Accelerate(-WalkSpeed, 0);
    if (f.Keyboard.Key(kSpace)) {
        if (ShotDelay != 0) return;
        ShotDelay = 30;
        auto* b = new TPlayerBullet(f.World.get());
        b->X = X + 16;
        b->Y = Y + 32;
        b->Velocity = {ScaleX * 5, 0};
        b->SetZ(Z() + 1);
        b->Damage = 15;
        b->SetImageName("knife");
    }
    if (InWater || OnLadder) {
        if (f.Keyboard.Key(kUp)) Accelerate(0, -WalkSpeed);
        if (f.Keyboard.Key(kDown)) Accelerate(0, WalkSpeed);
    }
    if ((OnGround || DoubleJumpTime != 0) && !OnLadder && !InWater && f.Keyboard.KeyPressed(kUp)) {
        if (DoubleJumpTime != 0) {
            DoubleJumpTime = 0;
            Accelerate(0, -WalkSpeed * 0.75f);
            f.ShowPopup("Двойной прыжок!", 0x0000FF);
        } else {
            DoubleJumpTime = 10;
            Accelerate(0, -JumpSpeed);
        }
    }
}

void TKrobo::DeathStep() {
    TfrmMain& f = *frmMain;
    const TPoint2 start = f.Map->StartPoint;
    // With no life left there is no coming back, even when the rise passes the start point.
    if (f.Lives < 0 || Distance({X, Y}, start) >= 3) {
        if (DeathPhase == 0) {
            ++DeathTicks;
            Y -= 2;
            if (f.Lives < 0) {
                if (Y < -100) f.State = TGameState::gameOver;
                Y -= 2;
            } else if (DeathTicks >= 101) {
                DeathTicks = 0;
                DeathPhase = 1;
            }
        } else {
            const float a = ::Angle({X, Y}, start);
            const float s = std::max(Distance({X, Y}, start), 150.0f) / 100.0f;
            Velocity = {std::cos(a) * s, -std::sin(a) * s};
        }
        f.Particles->MoveTo(Particles, X + float(Collide.Left) + float(Collide.Right / 2),
                            Y + float(Collide.Bottom / 2));
    } else {
        X = start.X;
        Y = start.Y;
        f.Health = 100;
        Dying = false;
        Velocity = {0, 0};
        DoAnimate = true;
        Alpha = 255;
        f.Particles->Stop(Particles);
        f.Particles->Free(Particles);
        Particles = 0;
    }
}
