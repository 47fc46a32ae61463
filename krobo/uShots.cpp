// Knives and enemy shots: flight, stopping at walls, hitting the creatures they overlap.
#include <algorithm>
#include <cmath>

#include "uActors.h"
#include "uMain.h"

void TBullet::Move() {
    X += Velocity.X;
    Y += Velocity.Y;
    const int s = Sign(Velocity.X);
    ScaleX = float(s);
    const int W = ImageWidth(), H = ImageHeight();
    if (IsFree(X + float(s * (W / 2)), Y + float(H / 2)) && IsFree(X + float(s * (W / 2)), Y)) {
        const int bl = int(std::trunc(X)), bt = int(std::trunc(Y)), br = bl + W, bb = bt + H;
        const std::vector<pack::TSprite*> list = Engine()->List();
        for (pack::TSprite* sp : list) {
            auto* p = dynamic_cast<TPerson*>(sp);
            if (!p || p->IsDead()) continue;
            const int l = int(std::trunc(p->X + float(p->Collide.Left))),
                      t = int(std::trunc(p->Y + float(p->Collide.Top))),
                      r = int(std::trunc(p->X + float(p->Collide.Right))),
                      b = int(std::trunc(p->Y + float(p->Collide.Bottom)));
            if (bl < r && l < br && bt < b && t < bb) Hit(p);
        }
    } else {
        Dead();
    }
}

void TPlayerBullet::Move() {
    TBullet::Move();
    Angle += 0.1f;
}

void TPlayerBullet::Draw() {
    pack::TCanvas* c = Engine()->Canvas();
    if (!c || !Image()) return;
    c->DrawRotated(Image(), PatternIndex, X - float(Engine()->WorldX), Y - float(Engine()->WorldY),
                   Angle, 0.7f, uint32_t(Alpha) << 24 | 0xFFFFFF);
}

void TPlayerBullet::Hit(pack::TSprite* sprite) {
    auto* e = dynamic_cast<TEnemy*>(sprite);
    if (!e) return;
    e->HitPoints = uint8_t(std::max(int(std::trunc(float(e->HitPoints) - Damage)), 0));
    Dead();
}

void TEnemyBullet::Hit(pack::TSprite* sprite) {
    TfrmMain& f = *frmMain;
    if (sprite != f.Hero || !f.Hero) return;
    f.Health = uint8_t(std::max(int(std::trunc(float(f.Health) - Damage)), 0));
    f.PlaySound(f.HurtSound);
    f.ShowPopup("-" + std::to_string(int(std::trunc(Damage))), 0x0000FF);
    Dead();
}
