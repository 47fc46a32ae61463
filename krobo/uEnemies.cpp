// The three enemy kinds: patrol between ledges and walls, sight of the hero, melee blows and
// the rabbit's shots, dying and falling off.
#include <cmath>

#include "pack/Random.h"
#include "uActors.h"
#include "uMain.h"

TEnemy::TEnemy(pack::TSpriteEngine* engine) : TPerson(engine) {
    Direction = uint8_t(pack::Random(2));
}

void TEnemy::SetupKind(const std::string& walkImage) {
    SetImageName(walkImage);
    Collisioned = true;
    AnimStart = 0;
    AnimPos = 0;
    PatternIndex = 0;
    AnimSpeed = 0;
    AnimLooped = true;
    DoAnimate = true;
    AnimCount = PatternCount();
}

bool WallBetween(TPoint2 p1, TPoint2 p2) {
    const float a = Angle(p1, p2);
    const int n = int(std::trunc(Distance(p1, p2) / 32));
    for (int k = 0; k <= n; ++k) {
        const float x = p1.X + float(k) * 32 * std::cos(a), y = p1.Y - float(k) * 32 * std::sin(a);
        if (!IsFree(float(int(std::trunc(x)) / 32 * 32), float(int(std::trunc(y)) / 32 * 32)))
            return true;
    }
    return false;
}

void TEnemy::Move() {
    TPerson::Move();
    TfrmMain& f = *frmMain;
    ScaleX = Direction == 1 ? std::fabs(ScaleX) : -std::fabs(ScaleX);
    if (AttackTimer > 0) --AttackTimer;
    Collisioned = !Dying;
    const int R = Collide.Right, B = Collide.Bottom;
    if (HitPoints == 0 && !Dying) {
        Dying = true;
        Velocity = {0, -3};
        Alpha = 128;
        Particles = f.Particles->Create(f.DeathEffect, f.Img("particles"), X, Y);
        f.Particles->Start(Particles);
        f.Score += ScoreValue;
        f.ShowPopup("+" + std::to_string(ScoreValue), 0x00FF00);
        return;
    }
    if (Dying) {
        Velocity.Y += 0.1f;
        f.Particles->MoveTo(Particles, X + float(R / 2), Y + float(B / 2));
        if (Y > float(f.Map->Height * 32)) {
            f.Particles->Stop(Particles);
            f.Particles->Free(Particles);
            Particles = 0;
            Dead();
        }
        return;
    }
    AttackNow = false;
    const float o = Direction == 0 ? -1.0f : float(R + 1);
    TKrobo* hero = f.Hero;
    if (hero) {
        bool s = SeesHero || (X > hero->X && Direction == 0) || (X < hero->X && Direction == 1);
        if (!s) s = Distance({X, Y}, {hero->X, hero->Y}) < float(AttackRange);
        s = s && Y - float(hero->Collide.Bottom) < hero->Y && hero->Y < Y + float(B);
        s = s && !WallBetween({X, Y}, {hero->X, hero->Y});
        s = s && !hero->Dying;
        SeesHero = s;
    } else {
        SeesHero = false;
    }
    if (IsFree(X + o, Y + float(B) + 16) || !IsFree(X + o, Y + 16)) {
        SeesHero = false;
        if (!IsFree(X + float(R / 2), Y + float(B) + 16)) Direction = uint8_t(1 - Direction);
    } else if (SeesHero) {
        const float dx = hero->X - X - float(R / 2);
        if (dx < 0)
            Direction = 0;
        else if (dx > 0)
            Direction = 1;
        if (Distance({X + float(R / 2), Y}, {hero->X, hero->Y}) <= float(AttackRange))
            AttackNow = AttackTimer == 0;
        else
            Accelerate(float(Sign(o)) * WalkSpeed, 0);
    } else {
        Accelerate(float(Sign(o)) * WalkSpeed, 0);
    }
}

void TMeleeEnemy::Move() {
    TEnemy::Move();
    if (IsDead()) return;
    TfrmMain& f = *frmMain;
    if (AttackNow) {
        f.ShowPopup(Text, 0x0000FF);
        f.Health = uint8_t(std::max(int(f.Health) - Damage, 0));
        f.PlaySound(f.HurtSound);
        AttackTimer = AttackDelay;
        const int count = PatternCount();
        SetAnimation(AttackImage, 0, count, 0.5f, false, 0, true, false);
        AnimPos = 0;
        WalkAnimation = false;
        AttackNow = false;
    }
    if (AnimEnded && ImageName() == AttackImage) {
        const int count = PatternCount();
        SetAnimation(WalkImage, 0, count, 0.5f, true, 0, true, false);
        WalkAnimation = true;
    }
}

TEnemy1::TEnemy1(pack::TSpriteEngine* engine) : TMeleeEnemy(engine) {
    WalkImage = "enemy1_walk";
    AttackImage = "enemy1_attack";
    SetupKind(WalkImage);
    const int W = ImageWidth(), H = ImageHeight();
    Collide = {8, 22, W - 8, H};
    AttackRange = 35;
    HitPoints = 30;
    ScoreValue = 200;
    AttackDelay = 80;
    MaxSpeed = 2.0f;
    Damage = 20;
    Text = "-20";
}

TEnemy2::TEnemy2(pack::TSpriteEngine* engine) : TEnemy(engine) {
    SetupKind("enemy2_walk");
    const int W = ImageWidth(), H = ImageHeight();
    Collide = {10, 0, W - 10, H};
    AttackRange = 300;
    HitPoints = 40;
    ScoreValue = 400;
    AttackDelay = 100;
    MaxSpeed = 3.0f;
}

void TEnemy2::Move() {
    TEnemy::Move();
    if (!AttackNow) return;
    TfrmMain& f = *frmMain;
    auto* b = new TEnemyBullet(f.World.get());
    b->X = X + 16 + 16 * float(Sign(ScaleX));
    b->Y = Y + 16;
    b->Velocity = {Direction == 1 ? 6.0f : -6.0f, 0};
    b->SetZ(1);
    b->Damage = 30;
    b->SetImageName("enemy_bullet");
    AttackTimer = AttackDelay;
    AttackNow = false;
}

TEnemy3::TEnemy3(pack::TSpriteEngine* engine) : TMeleeEnemy(engine) {
    WalkImage = "enemy3_walk";
    AttackImage = "enemy3_attack";
    SetupKind(WalkImage);
    const int W = ImageWidth(), H = ImageHeight();
    Collide = {37, 9, W - 10, H};
    AttackRange = W - 70;
    HitPoints = 70;
    ScoreValue = 600;
    AttackDelay = 80;
    MaxSpeed = 1.0f;
    Damage = 50;
    Text = "-50";
}
