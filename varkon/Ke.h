// The level-3 boss: keeps to its arena, strikes and swings its axe, and takes 201 hits.
#pragma once

#include "Enemy.h"

class CKe : public CControlledEnemy {
  public:
    enum State { Walk, CloseCombat, Attack, Dying };

    CKe(Board* board, int x, int y);
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "Ke"; }

    int state = Walk;
    int hitsLeft = 200;

  private:
    void Control();
    void Step() override;
};
