// Walking creatures: velocity, friction, speed limits, walls, ground, ceiling, ladders and
// water against the collision grid; the walk animation follows the speed.
#include <cmath>

#include "uActors.h"
#include "uMain.h"

namespace {
float Shrink(float v, float f) {
    const float m = std::max(std::fabs(v) - f, 0.0f);
    return v < 0 ? -m : m;
}
int T(float v) {
    return int(std::trunc(v));
}
}  // namespace

TGravityObject::TGravityObject(pack::TSpriteEngine* engine) : pack::TAnimatedSprite(engine) {
    SetZ(200);
    Visible = {-200, -200, 640, 480};
}

void TGravityObject::Accelerate(float dx, float dy) {
    if (InWater) {
        Velocity.X += dx * 0.01f;
        Velocity.Y += dy * 0.01f;
    } else if (OnLadder) {
        Velocity.X += dx;
        Velocity.Y += dy * 0.5f;
    } else {
        Velocity.X += dx;
        Velocity.Y += dy;
    }
}

void TGravityObject::Move() {
    pack::TAnimatedSprite::Move();
    if (!Collisioned) {
        X += Velocity.X;
        Y += Velocity.Y;
        return;
    }
    const int L = Collide.Left, R = Collide.Right, B = Collide.Bottom;
    if (Friction != 0) {
        const float f = InWater ? 0.0f : Friction;
        if (Velocity.X != 0) Velocity.X = Shrink(Velocity.X, f);
        if ((OnLadder || InWater) && Velocity.Y != 0) Velocity.Y = Shrink(Velocity.Y, f);
    }
    if (MaxSpeed != 0) {
        const float c = InWater ? MaxSpeed * 0.6f : MaxSpeed;
        if (std::fabs(Velocity.X) > c) Velocity.X = Velocity.X < 0 ? -c : c;
        if (InWater) {
            if (Velocity.Y < -c) Velocity.Y = -c;
            if (Velocity.Y > c) Velocity.Y -= 0.2f;
        }
        if (OnLadder && std::fabs(Velocity.Y) > c) Velocity.Y = Velocity.Y < 0 ? -c : c;
    }
    // Walls.
    const float ys[3] = {Y + 1, Y + float(B / 2), Y + float(B) - 1};
    bool rightFree = true, leftFree = true;
    for (float y : ys) {
        rightFree = rightFree && IsFree(X + float(R) + Velocity.X, y);
        leftFree = leftFree && IsFree(X + float(L) + Velocity.X, y);
    }
    if (Velocity.X > 0 && !rightFree) {
        X = float(T((X + float(R) + Velocity.X)) / 32 * 32 - R);
        Velocity.X = 0;
    }
    if (Velocity.X < 0 && !leftFree) {
        X = float(T((X + float(L) + Velocity.X)) / 32 * 32 + 31 - L);
        Velocity.X = 0;
    }
    if ((Velocity.X > 0 && rightFree) || (Velocity.X < 0 && leftFree)) X += Velocity.X;
    // Ground.
    const int v = T(Velocity.Y);
    OnGround =
        !(IsFree(X + float(L) + 1, Y + float(B + v)) && IsFree(X + float(R) - 1, Y + float(B + v)));
    if (Velocity.Y > 0 && OnGround) {
        Y = float(T(Y + float(B + v)) / 32 * 32 - B);
        Velocity.Y = 0;
    }
    // Ladders and water.
    const bool wasInWater = InWater;
    const TCollisionMapItem top = CellAt(X + float(R / 2), Y),
                            bottom = CellAt(X + float(R / 2), Y + float(B));
    OnLadder = top == TCollisionMapItem::ladder || bottom == TCollisionMapItem::ladder;
    InWater = top == TCollisionMapItem::water || bottom == TCollisionMapItem::water;
    if (!wasInWater && InWater && Velocity.Y > 1) frmMain->ShowPopup("SPLASH!", 0x0000FF);
    // Gravity.
    if (!OnGround && !OnLadder) Velocity.Y += InWater ? Gravity * 0.09f : Gravity;
    // Ceiling.
    const bool ceilingFree =
        IsFree(X + float(L) + 1, Y + Velocity.Y) && IsFree(X + float(R) - 1, Y + Velocity.Y);
    if (Velocity.Y < 0 && !ceilingFree) {
        Y = float(T(Y + Velocity.Y) / 32 * 32 + 32);
        Velocity.Y = 0;
    }
    if ((Velocity.Y > 0 && !OnGround) || (Velocity.Y < 0 && ceilingFree)) Y += Velocity.Y;
}

TPerson::TPerson(pack::TSpriteEngine* engine) : TGravityObject(engine) {
    MaxSpeed = 2.0f;
}

void TPerson::Move() {
    TGravityObject::Move();
    if (!WalkAnimation) return;
    if (Velocity.X != 0) {
        AnimSpeed = std::fabs(Velocity.X) / MaxSpeed * float(AnimCount) / 40.0f;
        AnimPlayMode = Velocity.X > 0 ? 0 : 1;
        if ((ScaleX < 0) != (Velocity.X < 0)) ScaleX = -ScaleX;
    } else {
        AnimSpeed = 0;
        AnimPos = float(AnimStart);
        PatternIndex = AnimStart;
    }
    if (OnLadder) {
        AnimSpeed = 0;
        AnimPos = float(AnimStart);
        PatternIndex = AnimStart;
    }
}
