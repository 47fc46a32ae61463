// The level-3 boss: keeps to its arena, strikes and swings its axe, and takes 201 hits.
#pragma once

#include "Controls.h"
#include "Enemy.h"

class CKe : public CEnemy {
  public:
    enum State { Walk, CloseCombat, Attack, Dying };

    CKe(Board* board, int x, int y);
    void Think() override;
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "Ke"; }

    int state = Walk;
    bool walking = false;
    int hitsLeft = 200;
    Controls controls;

  private:
    void Control();
    void Step();
};
