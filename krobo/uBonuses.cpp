// The pick-ups: the score bonus (seen only through its sparkle) and the bobbing health bonus.
#include <algorithm>
#include <cmath>

#include "uActors.h"
#include "uMain.h"

void TBonus::Move() {
    pack::TAnimatedSprite::Move();
    TfrmMain& f = *frmMain;
    TKrobo* h = f.Hero;
    if (!h || h->Dying || IsDead()) return;
    const int cx = int(std::trunc(X / 32)), cy = int(std::trunc(Y / 32));
    if (cx == int(std::trunc((h->X + 16) / 32)) &&
        (cy == int(std::trunc(h->Y / 32)) || cy == int(std::trunc(h->Y / 32 + 1)))) {
        PickUp();
        Dead();
    }
}

TScoreBonus::TScoreBonus(pack::TSpriteEngine* engine, float x, float y) : TBonus(engine) {
    X = x;
    Y = y;
    TfrmMain& f = *frmMain;
    Effect = f.Particles->Create(f.BonusEffect, f.Img("particles"), x, y);
    f.Particles->Start(Effect);
}

void TScoreBonus::Move() {
    frmMain->Particles->MoveTo(Effect, X, Y);
    TBonus::Move();
}

void TScoreBonus::PickUp() {
    TfrmMain& f = *frmMain;
    f.Particles->Stop(Effect);
    f.Score += 100;
    f.ShowPopup("+100", 0x00FF00);
    f.PlaySound(f.PickupSound);
}

THealthBonus::THealthBonus(pack::TSpriteEngine* engine, float x, float y) : TBonus(engine) {
    X = x;
    Y = y;
    SetImageName("bonus_health");
    TfrmMain& f = *frmMain;
    Effect = f.Particles->Create(f.HealthEffect, f.Img("particles"), x, y);
    f.Particles->Start(Effect);
}

void THealthBonus::Move() {
    frmMain->Particles->MoveTo(Effect, X, Y);
    ++Ticks;
    TBonus::Move();
}

void THealthBonus::Draw() {
    pack::TCanvas* c = Engine()->Canvas();
    if (!c) return;
    c->Draw(Image(), 0, X - 8 - float(Engine()->WorldX),
            Y - 8 - float(Engine()->WorldY) - sin256(Ticks), 0x80FFFFFF);
}

void THealthBonus::PickUp() {
    TfrmMain& f = *frmMain;
    f.Particles->Stop(Effect);
    f.Health = uint8_t(std::min(int(f.Health) + 30, 100));
    f.ShowPopup("+30 здоровья", 0x0000FF);
    f.PlaySound(f.PickupSound);
}
