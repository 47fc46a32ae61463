// The level-1 soldier: wanders, fires three fire blobs, strikes in front and behind.
#pragma once

#include "Enemy.h"

class CDP : public CControlledEnemy {
  public:
    enum State { Walk, Fire, CloseCombat, Dying };

    CDP(Board* board, int x, int y);
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "DP"; }

    int state = Walk;

  private:
    void Control();
    void Step() override;
};
