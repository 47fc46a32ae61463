// The actor base: the step rhythm, gravity, walking and the base drawing.
#include "Enemy.h"

#include <cstdlib>
#include <memory>

#include "Board.h"
#include "Bullets.h"
#include "graphics/Graphics.h"

void CEnemy::Draw(Vexa::Graphics* g, int camX, int camY) {
    if (facingRight)
        g->DrawCel(imageRight, camX + x + drawRight.dx, camY + y + drawRight.dy, frame);
    else
        g->DrawCel(imageLeft, camX + x + drawLeft.dx, camY + y + drawLeft.dy, frame);
}

bool CEnemy::BeginThink() {
    vx = vy = 0;
    const bool step = tickCount == 9;
    tickCount = step ? 0 : tickCount + 1;
    return step;
}

void CEnemy::EndThink(bool walking) {
    if (walking) vx = facingRight ? walkSpeed : -walkSpeed;
    ++fallSpeed;
    vy = fallSpeed;
}

void CEnemy::WalkFlag(bool right, int wrapAfter, bool& walking) {
    walking = true;
    if (facingRight != right) {
        facingRight = right;
        frame = 0;
    } else {
        frame = frame >= wrapAfter ? 0 : frame + 1;
    }
}

bool CEnemy::NearHero() const {
    const CEnemy* hero = board->hero;
    return hero != nullptr && std::abs(x - hero->x) < 500 && std::abs(y - hero->y) < 500;
}

void CEnemy::PlaySoundNear(int soundId) const {
    if (NearHero()) board->PlaySound(soundId);
}

void CEnemy::AddMeleeBox(const Vexa::Rect& box) const {
    auto shot = std::make_unique<CBullet>(nullptr, x, y, 0, 0, 2);
    shot->hit = box;
    board->AddShot(std::move(shot));
}

void CControlledEnemy::Think() {
    if (BeginThink()) {
        walking = false;
        Step();
    }
    EndThink(walking);
}

void CControlledEnemy::WalkByControls(int wrapAfter) {
    if (controls[FLAG_LEFT]) WalkFlag(false, wrapAfter, walking);
    if (controls[FLAG_RIGHT]) WalkFlag(true, wrapAfter, walking);
    if (controls[FLAG_UP] && onGround) fallSpeed = jumpSpeed;
}

void CControlledEnemy::StepDying(int lastFrame) {
    if (frame > lastFrame)
        dead = true;
    else
        ++frame;
}
