// The soldier's control routine, steps and pictures.
#include "DP.h"

#include <memory>

#include "Board.h"
#include "Bullets.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CDP::CDP(Board* board, int x, int y) : CControlledEnemy(board, x, y) {
    walkSpeed = 2;
    hit = {0, 0, 50, 90};
}

void CDP::Control() {
    controls.Clear();
    const int n = varkon::Random(25);
    if (n < 6) controls.Set(n);
}

void CDP::Step() {
    switch (state) {
        case Walk:
            Control();
            if (controls[FLAG_FIRE]) {
                PlaySoundNear(SOUND_DP_fire);
                state = Fire;
                frame = 0;
            } else if (controls[FLAG_CLOSE]) {
                PlaySoundNear(SOUND_DP_cut);
                state = CloseCombat;
                frame = 0;
            } else {
                WalkByControls(2);
            }
            break;
        case Fire:
            if (frame == 2) {
                const int sx = facingRight ? x + 100 : x - 40, v = facingRight ? 2 : -2;
                board->AddShot(std::make_unique<CFireBlob>(nullptr, sx, y, v, 0, 100));
                board->AddShot(std::make_unique<CFireBlob>(nullptr, sx, y, v, 1, 80));
                board->AddShot(std::make_unique<CFireBlob>(nullptr, sx, y, v, -1, 80));
                state = Walk;
                frame = 0;
            } else {
                ++frame;
            }
            break;
        case CloseCombat:
            if (frame == 1)
                AddMeleeBox(facingRight ? Vexa::Rect{60, 0, 40, 100} : Vexa::Rect{-70, 0, 40, 100});
            if (frame == 2)
                AddMeleeBox(facingRight ? Vexa::Rect{-70, 0, 50, 50} : Vexa::Rect{100, 0, 50, 50});
            if (frame == 2) {
                state = Walk;
                frame = 0;
            } else {
                ++frame;
            }
            break;
        case Dying:
            StepDying(2);
            break;
    }
}

void CDP::Kill() {
    if (state == Dying) return;
    PlaySoundNear(SOUND_DP_die);
    state = Dying;
    frame = 0;
}

void CDP::Draw(Vexa::Graphics* g, int camX, int camY) {
    Vexa::Image* image = nullptr;
    DrawOffset o;
    const bool r = facingRight;
    switch (state) {
        case Walk: {
            Vexa::Image* const right[] = {IMAGE_DP_w1, IMAGE_DP_w2, IMAGE_DP_w3, IMAGE_DP_w4};
            Vexa::Image* const left[] = {IMAGE_DP_w1_l, IMAGE_DP_w2_l, IMAGE_DP_w3_l,
                                         IMAGE_DP_w4_l};
            if (frame < 4) image = r ? right[frame] : left[frame];
            break;
        }
        case Fire: {
            Vexa::Image* const right[] = {IMAGE_DP_f1, IMAGE_DP_f2, IMAGE_DP_f3};
            Vexa::Image* const left[] = {IMAGE_DP_f1_l, IMAGE_DP_f2_l, IMAGE_DP_f3_l};
            const DrawOffset offs[] = {{0, -50}, {0, -30}, {0, 33}};
            if (frame < 3) image = r ? right[frame] : left[frame], o = offs[frame];
            break;
        }
        case CloseCombat: {
            Vexa::Image* const right[] = {IMAGE_DP_c1, IMAGE_DP_c2, IMAGE_DP_c3};
            Vexa::Image* const left[] = {IMAGE_DP_c1_l, IMAGE_DP_c2_l, IMAGE_DP_c3_l};
            const DrawOffset offsR[] = {{-50, 0}, {0, -25}, {-80, -10}},
                             offsL[] = {{0, 0}, {0, -25}, {0, -10}};
            if (frame < 3)
                image = r ? right[frame] : left[frame], o = r ? offsR[frame] : offsL[frame];
            break;
        }
        case Dying: {
            Vexa::Image* const right[] = {IMAGE_DP_die1, IMAGE_DP_die2, IMAGE_DP_die3,
                                          IMAGE_DP_die4};
            Vexa::Image* const left[] = {IMAGE_DP_die1_l, IMAGE_DP_die2_l, IMAGE_DP_die3_l,
                                         IMAGE_DP_die4_l};
            const DrawOffset offs[] = {{0, 0}, {-10, 5}, {-20, 15}, {-30, 20}};
            if (frame < 4) image = r ? right[frame] : left[frame], o = offs[frame];
            break;
        }
    }
    if (image != nullptr) g->DrawImage(image, camX + x + o.dx, camY + y + o.dy);
}
