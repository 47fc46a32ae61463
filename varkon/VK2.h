// The hero: seven keys, walking, jumping, the shot, the blade, the falling special weapon, death
// and respawn.
#pragma once

#include "Enemy.h"

class CVK2 : public CEnemy {
  public:
    enum HeroState { Ready, Firing, Blade, Dying, Respawning };

    CVK2(Board* board, int x, int y);
    void Think() override;
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "VK2"; }

    Vexa::Rect bladeBox{20, 0, 20, 60};
    int heroState = Ready;
    bool walking = false;
    int lives = 3;
    int respawnCountdown = 0;

  private:
    void Step();
    void Respawn();
    void AddShot();
    void AddBladeBox();
    void AddSpecial();
    void DrawMuzzleFlash(Vexa::Graphics* g, int camX, int camY);
};
