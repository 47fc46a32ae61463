// The flyer's control routine, steps and pictures.
#include "Grif.h"

#include "Board.h"
#include "GameRandom.h"
#include "ResourceIds.h"
#include "graphics/Graphics.h"

CGrif::CGrif(Board* board, int x, int y) : CControlledEnemy(board, x, y) {
    walkSpeed = 3;
    hit = {0, 0, 50, 75};
}

void CGrif::Control() {
    controls.Clear();
    const CEnemy* hero = board->hero;
    const int d = hero != nullptr ? hero->x - x : 0;
    if (d > 50 && d < 300) {
        controls.Set(FLAG_RIGHT);
    } else if (d > -300 && d < -50) {
        controls.Set(FLAG_LEFT);
    } else {
        const int n = varkon::Random(10);
        if (n <= 6) controls.Set(n);
    }
    if (hero != nullptr && y - hero->y >= -99) controls.Set(FLAG_UP);
}

void CGrif::Step() {
    switch (state) {
        case Fly:
            Control();
            if (controls[FLAG_CLOSE]) {
                PlaySoundNear(SOUND_Grif_hit);
                state = Attack;
                attackMade = false;
            } else {
                if (controls[FLAG_LEFT]) {
                    walking = true;
                    facingRight = false;
                    frame = frame >= 2 ? 0 : frame + 1;
                }
                if (controls[FLAG_RIGHT]) {
                    walking = true;
                    facingRight = true;
                    frame = frame >= 2 ? 0 : frame + 1;
                }
            }
            // A wing beat; gravity pulls the flyer down between beats.
            if (controls[FLAG_UP] && fallSpeed >= -9) fallSpeed -= 4;
            break;
        case Attack:
            if (attackMade) {
                state = Fly;
            } else {
                AddMeleeBox(facingRight ? Vexa::Rect{60, 50, 60, 40} : Vexa::Rect{-70, 50, 60, 40});
                attackMade = true;
            }
            break;
        case Dying:
            if (--dyingCountdown == 0) dead = true;
            break;
    }
}

void CGrif::Kill() {
    if (state == Dying) return;
    if (hitsLeft > 0) {
        --hitsLeft;
        return;
    }
    PlaySoundNear(SOUND_Grif_die);
    state = Dying;
}

void CGrif::Draw(Vexa::Graphics* g, int camX, int camY) {
    Vexa::Image* image = nullptr;
    DrawOffset o;
    const bool r = facingRight;
    switch (state) {
        case Fly: {
            Vexa::Image* const right[] = {IMAGE_Grif_f1, IMAGE_Grif_f2, IMAGE_Grif_f3};
            Vexa::Image* const left[] = {IMAGE_Grif_f1_l, IMAGE_Grif_f2_l, IMAGE_Grif_f3_l};
            if (frame < 3) image = r ? right[frame] : left[frame];
            o = r ? DrawOffset{-45, 0} : DrawOffset{0, 0};
            break;
        }
        case Attack:
            image = r ? IMAGE_Grif_h1 : IMAGE_Grif_h1_l;
            o = r ? DrawOffset{-45, 0} : DrawOffset{-60, 16};
            break;
        case Dying:
            image = r ? IMAGE_Grif_die : IMAGE_Grif_die_l;
            o = r ? DrawOffset{-58, 6} : DrawOffset{0, 6};
            break;
    }
    if (image != nullptr) g->DrawImage(image, camX + x + o.dx, camY + y + o.dy);
}
