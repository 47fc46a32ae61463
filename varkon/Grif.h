// The level-2 flyer: beats its wings to stay near the hero's height and swoops with its talons.
#pragma once

#include "Enemy.h"

class CGrif : public CControlledEnemy {
  public:
    enum State { Fly, Attack, Dying };

    CGrif(Board* board, int x, int y);
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "Grif"; }

    int state = Fly;
    int hitsLeft = 5;
    int dyingCountdown = 5;
    bool attackMade = false;

  private:
    void Control();
    void Step() override;
};
