// The level-2 rocket launcher: creeps right firing rockets; destroyed, its wreck fades to black.
#pragma once

#include "Enemy.h"
#include "graphics/Color.h"

class CMLRS : public CEnemy {
  public:
    CMLRS(Board* board, int x, int y);
    void Think() override;
    void Kill() override;
    void Draw(Vexa::Graphics* g, int camX, int camY) override;
    const char* Kind() const override { return "MLRS"; }

    int hitsLeft = 50;
    bool destroyed = false;
    int brightness = 255;
    Vexa::Color tint{255, 255, 255, 255};
};
