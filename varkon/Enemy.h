// The actor base shared by the hero and every enemy: position, motion, hit box and the ten-tick
// step.
#pragma once

#include "Controls.h"
#include "graphics/Rect.h"

namespace Vexa {
class Graphics;
class Image;
}  // namespace Vexa

class Board;

struct DrawOffset {
    int dx = 0;
    int dy = 0;
};

class CEnemy {
  public:
    CEnemy(Board* board, int x, int y) : board(board), x(x), y(y) {}
    virtual ~CEnemy() = default;
    virtual void Think() = 0;
    virtual void Move() {
        x += vx;
        y += vy;
    }
    virtual void Kill() {}
    virtual void Draw(Vexa::Graphics* g, int camX, int camY);
    // The class's name in the automation state ("VK2", "DP", ...).
    virtual const char* Kind() const = 0;

    // The box the board resolves this tick: the hit box moved by this tick's displacement.
    Vexa::Rect MovingBox() const { return {x + vx + hit.x, y + vy + hit.y, hit.w, hit.h}; }
    Vexa::Rect Box() const { return {x + hit.x, y + hit.y, hit.w, hit.h}; }

    Board* board;
    int x, y;
    int vx = 0, vy = 0;
    int fallSpeed = 0;
    DrawOffset drawRight, drawLeft;
    int walkSpeed = 0;
    int jumpSpeed = -20;
    Vexa::Image* imageRight = nullptr;
    Vexa::Image* imageLeft = nullptr;
    bool facingRight = true;
    int frame = 0;
    int tickCount = 0;
    Vexa::Rect hit;
    bool onGround = false;
    bool dead = false;

  protected:
    // vx = vy = 0 and the tick counted; true when this tick is a step (every tenth).
    bool BeginThink();
    // Walking displacement of the step, then gravity.
    void EndThink(bool walking);
    // A left or right control flag: walk, turning (frame 0) or advancing the frame (wrapping after
    // wrapAfter).
    void WalkFlag(bool right, int wrapAfter, bool& walking);
    // Whether the enemy is near enough to the hero to be heard (both axes closer than 500).
    bool NearHero() const;
    void PlaySoundNear(int soundId) const;
    // A two-tick melee box at the actor's position.
    void AddMeleeBox(const Vexa::Rect& box) const;
};

// The enemies a control routine steers (soldier, attacker, flyer, boss): every step reads the
// controls and acts on them, and a walking step moves the enemy at its end.
class CControlledEnemy : public CEnemy {
  public:
    using CEnemy::CEnemy;
    void Think() final;

    bool walking = false;
    Controls controls;

  protected:
    // One step of the enemy's state machine (every tenth tick).
    virtual void Step() = 0;
    // Walks as the left and right controls say (the walk pictures wrap after wrapAfter) and
    // jumps on up when it stands.
    void WalkByControls(int wrapAfter);
    // The dying pictures up to lastFrame, then the enemy is gone.
    void StepDying(int lastFrame);
};
