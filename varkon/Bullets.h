// Shots: everything that can hit an actor, from the visible projectiles to the two-tick melee
// boxes.
#pragma once

#include "graphics/Rect.h"

namespace Vexa {
class Graphics;
class Image;
}  // namespace Vexa

class CBullet {
  public:
    CBullet(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime)
        : x(x), y(y), vx(vx), vy(vy), lifetime(lifetime), image(image) {}
    virtual ~CBullet() = default;
    virtual void Animate() {}
    virtual void Move() {
        x += vx;
        y += vy;
        --lifetime;
    }
    virtual void Draw(Vexa::Graphics* g, int camX, int camY);
    // The box the board tests this tick: the hit box moved by this tick's displacement.
    Vexa::Rect TestBox() const { return {x + vx + hit.x, y + vy + hit.y, hit.w, hit.h}; }

    int x, y, vx, vy, lifetime;
    Vexa::Image* image;
    Vexa::Rect hit;
};

// The hero's shot.
class CRedBullet : public CBullet {
  public:
    CRedBullet(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime);
};

// A respawn spark: drifts in a random walk and flickers through its three cels.
class CHolyBolt : public CBullet {
  public:
    CHolyBolt(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime);
    void Animate() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
};

// The soldier's fire: two cels, alternating every tick.
class CFireBlob : public CBullet {
  public:
    CFireBlob(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime);
    void Animate() override { cel = !cel; }
    void Draw(Vexa::Graphics* g, int camX, int camY) override;

    bool cel = false;
};

// The launcher's rocket: four body cels and three exhaust cels, cycling independently.
class CRocket : public CBullet {
  public:
    CRocket(Vexa::Image* image, int x, int y, int vx, int vy, int lifetime);
    void Animate() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;

    int bodyCel = 0;
    int flameCel = 0;
};
