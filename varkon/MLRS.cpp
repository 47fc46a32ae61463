// The launcher's steps, its rockets and its drawing.
#include "MLRS.h"

#include <memory>

#include "Board.h"
#include "Bullets.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CMLRS::CMLRS(Board* board, int x, int y) : CEnemy(board, x, y) {
    walkSpeed = 2;
    hit = {0, 52, 140, 80};
}

void CMLRS::Think() {
    if (BeginThink()) {
        if (!destroyed) {
            vx = walkSpeed;  // one tick's creep per step
            frame = 1 - frame;
            const int rockets = 1 + varkon::Random(4);
            for (int i = 0; i < rockets; ++i) {
                const int rvy = -varkon::Random(5);
                const int rvx = varkon::Random(5);
                board->AddShot(
                    std::make_unique<CRocket>(nullptr, x + hit.w + 10, y, rvx, rvy, 150));
            }
        } else if (brightness > 0) {
            --brightness;
            tint = Vexa::Color(brightness, brightness, brightness, 255);
        } else {
            dead = true;
        }
    }
    ++fallSpeed;
    vy = fallSpeed;
}

void CMLRS::Kill() {
    if (destroyed) return;
    if (hitsLeft > 0) {
        --hitsLeft;
        return;
    }
    destroyed = true;
    brightness = 255;
    tint = Vexa::Color(255, 255, 255, 255);
}

void CMLRS::Draw(Vexa::Graphics* g, int camX, int camY) {
    if (!destroyed) {
        g->DrawImageStretched(frame == 1 ? IMAGE_MLRS2 : IMAGE_MLRS1, camX + x, camY + y, 142, 132);
        return;
    }
    g->SetTintImages(true);
    g->SetColor(tint);
    g->DrawImageStretched(IMAGE_MLRS1, camX + x, camY + y, 142, 132);
    g->SetTintImages(false);
}
