// The level-1 attacker: closes in on a hero 100 to 300 pixels away and strikes with a lunge.
#pragma once

#include "Enemy.h"

class CEle : public CControlledEnemy {
  public:
    enum State { Walk, CloseCombat, Dying };

    CEle(Board* board, int x, int y);
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "Ele"; }

    int state = Walk;

  private:
    void Control();
    void Step() override;
};
