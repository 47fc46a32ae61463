// The boss's control routine, steps and pictures.
#include "Ke.h"

#include "Board.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CKe::CKe(Board* board, int x, int y) : CControlledEnemy(board, x, y) {
    walkSpeed = 3;
    hit = {0, 0, 50, 75};
}

void CKe::Control() {
    controls.Clear();
    const int d = board->hero != nullptr ? board->hero->x - x : 0;
    if (d > 100) {
        controls.Set(FLAG_RIGHT);
    } else if (d < -100) {
        controls.Set(FLAG_LEFT);
    } else {
        const int n = varkon::Random(10);
        if (n < 6) controls.Set(n);
    }
    if (x < 50) controls.Reset(FLAG_LEFT);
    if (x > 1500) controls.Reset(FLAG_RIGHT);
    if (varkon::Random(10) == 0) controls.Set(FLAG_UP);
}

void CKe::Step() {
    switch (state) {
        case Walk:
            Control();
            if (controls[FLAG_CLOSE]) {
                PlaySoundNear(SOUND_Ke_cut);
                state = CloseCombat;
                frame = 0;
            } else if (controls[FLAG_FIRE]) {
                PlaySoundNear(SOUND_Ke_cut);
                state = Attack;
                frame = 0;
            } else {
                WalkByControls(3);
            }
            break;
        case CloseCombat:
            if (frame == 1) {
                // In front: twice the body's width, its full height.
                AddMeleeBox(facingRight ? Vexa::Rect{hit.x + hit.w, hit.y, 2 * hit.w, hit.h}
                                        : Vexa::Rect{hit.x - 2 * hit.w, hit.y, 2 * hit.w, hit.h});
                state = Walk;
                frame = 0;
            } else {
                ++frame;
            }
            break;
        case Attack:
            if (frame == 2) {
                // The overhead swing reaches half a body above the head.
                AddMeleeBox(
                    facingRight
                        ? Vexa::Rect{hit.x + hit.w, hit.y - hit.h / 2, hit.w, hit.h * 3 / 2}
                        : Vexa::Rect{hit.x - hit.w, hit.y - hit.h / 2, hit.w, hit.h * 3 / 2});
                state = Walk;
                frame = 0;
            } else {
                ++frame;
            }
            break;
        case Dying:
            StepDying(1);
            break;
    }
}

void CKe::Kill() {
    if (hitsLeft > 0 || state == Dying) {
        --hitsLeft;
        return;
    }
    PlaySoundNear(SOUND_Ke_die);
    state = Dying;
    frame = 0;
}

void CKe::Draw(Vexa::Graphics* g, int camX, int camY) {
    Vexa::Image* image = nullptr;
    DrawOffset o;
    const bool r = facingRight;
    switch (state) {
        case Walk: {
            Vexa::Image* const right[] = {IMAGE_Ke_w1, IMAGE_Ke_w2, IMAGE_Ke_w3, IMAGE_Ke_w4,
                                          IMAGE_Ke_w5};
            Vexa::Image* const left[] = {IMAGE_Ke_w1_l, IMAGE_Ke_w2_l, IMAGE_Ke_w3_l, IMAGE_Ke_w4_l,
                                         IMAGE_Ke_w5_l};
            if (frame < 5) image = r ? right[frame] : left[frame];
            break;
        }
        case CloseCombat: {
            const DrawOffset offs[] = {{0, 0}, {0, -6}};
            if (frame < 2)
                image = frame == 0 ? (r ? IMAGE_Ke_c1 : IMAGE_Ke_c1_l)
                                   : (r ? IMAGE_Ke_c2 : IMAGE_Ke_c2_l),
                o = offs[frame];
            break;
        }
        case Attack: {
            Vexa::Image* const right[] = {IMAGE_Ke_ac1, IMAGE_Ke_ac2, IMAGE_Ke_ac3};
            Vexa::Image* const left[] = {IMAGE_Ke_ac1_l, IMAGE_Ke_ac2_l, IMAGE_Ke_ac3_l};
            const DrawOffset offs[] = {{0, 0}, {0, -6}, {0, -6}};
            if (frame < 3) image = r ? right[frame] : left[frame], o = offs[frame];
            break;
        }
        case Dying: {
            Vexa::Image* const right[] = {IMAGE_Ke_die1, IMAGE_Ke_die2, IMAGE_Ke_die3};
            Vexa::Image* const left[] = {IMAGE_Ke_die1_l, IMAGE_Ke_die2_l, IMAGE_Ke_die3_l};
            const DrawOffset offsR[] = {{-13, 6}, {-13, 45}, {-13, 59}},
                             offsL[] = {{0, 6}, {-29, 45}, {-36, 59}};
            if (frame < 3)
                image = r ? right[frame] : left[frame], o = r ? offsR[frame] : offsL[frame];
            break;
        }
    }
    if (image != nullptr) g->DrawImage(image, camX + x + o.dx, camY + y + o.dy);
}
