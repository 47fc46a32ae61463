// The level-1 attacker: closes in on a hero 100 to 300 pixels away and strikes with a lunge.
#pragma once

#include "Controls.h"
#include "Enemy.h"

class CEle : public CEnemy {
  public:
    enum State { Walk, CloseCombat, Dying };

    CEle(Board* board, int x, int y);
    void Think() override;
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "Ele"; }

    int state = Walk;
    bool walking = false;
    Controls controls;

  private:
    void Control();
    void Step();
};
