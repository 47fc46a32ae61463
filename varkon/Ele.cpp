// The attacker's control routine, steps and pictures.
#include "Ele.h"

#include "Board.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CEle::CEle(Board* board, int x, int y) : CControlledEnemy(board, x, y) {
    walkSpeed = 3;
    hit = {0, 0, 50, 75};
}

void CEle::Control() {
    controls.Clear();
    const int d = board->hero != nullptr ? board->hero->x - x : 0;
    if (d > 100 && d < 300) {
        controls.Set(FLAG_RIGHT);
    } else if (d > -300 && d < -100) {
        controls.Set(FLAG_LEFT);
    } else {
        const int n = varkon::Random(10);
        if (n < 6) controls.Set(n);
    }
}

void CEle::Step() {
    switch (state) {
        case Walk:
            Control();
            if (controls[FLAG_CLOSE]) {
                PlaySoundNear(SOUND_Ele_cut);
                state = CloseCombat;
                frame = 0;
            } else {
                WalkByControls(2);
            }
            break;
        case CloseCombat:
            // The wind-up frames leave zero-size boxes; the lunge (frame 3) the real one.
            if (frame == 1 || frame == 2) AddMeleeBox({0, 0, 0, 0});
            if (frame == 3)
                AddMeleeBox(facingRight ? Vexa::Rect{60, 10, 60, 40} : Vexa::Rect{-70, 10, 60, 40});
            if (frame == 3) {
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

void CEle::Kill() {
    if (state == Dying) return;
    PlaySoundNear(SOUND_Ele_die);
    state = Dying;
    frame = 0;
}

void CEle::Draw(Vexa::Graphics* g, int camX, int camY) {
    Vexa::Image* image = nullptr;
    DrawOffset o;
    const bool r = facingRight;
    switch (state) {
        case Walk: {
            Vexa::Image* const right[] = {IMAGE_Ele_w1, IMAGE_Ele_w2, IMAGE_Ele_w3, IMAGE_Ele_w4};
            Vexa::Image* const left[] = {IMAGE_Ele_w1_l, IMAGE_Ele_w2_l, IMAGE_Ele_w3_l,
                                         IMAGE_Ele_w4_l};
            if (frame < 4) image = r ? right[frame] : left[frame];
            break;
        }
        case CloseCombat: {
            Vexa::Image* const right[] = {IMAGE_Ele_c1, IMAGE_Ele_c2, IMAGE_Ele_c3, IMAGE_Ele_c4};
            Vexa::Image* const left[] = {IMAGE_Ele_c1_l, IMAGE_Ele_c2_l, IMAGE_Ele_c3_l,
                                         IMAGE_Ele_c4_l};
            const DrawOffset offsR[] = {{0, 0}, {0, -6}, {-20, -17}, {-30, 16}};
            const DrawOffset offsL[] = {{0, 0}, {0, -6}, {-15, -17}, {-60, 16}};
            if (frame < 4)
                image = r ? right[frame] : left[frame], o = r ? offsR[frame] : offsL[frame];
            break;
        }
        case Dying: {
            Vexa::Image* const right[] = {IMAGE_Ele_die1, IMAGE_Ele_die2, IMAGE_Ele_die3};
            Vexa::Image* const left[] = {IMAGE_Ele_die1_l, IMAGE_Ele_die2_l, IMAGE_Ele_die3_l};
            const DrawOffset offsR[] = {{-13, 6}, {-13, 45}, {-13, 59}},
                             offsL[] = {{0, 6}, {-29, 45}, {-36, 59}};
            if (frame < 3)
                image = r ? right[frame] : left[frame], o = r ? offsR[frame] : offsL[frame];
            break;
        }
    }
    if (image != nullptr) g->DrawImage(image, camX + x + o.dx, camY + y + o.dy);
}
