// Everything that walks: the creature record, the physics step and the drawing of bodies.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint8_t KIND_MAN = 1, KIND_MONSTER = 2;

struct TCreature {
    uint8_t Kind = 0;
    float X = 0, Y = 0;
    float OldX = 0, OldY = 0;
    float VX = 0, VY = 0;
    float Frame = 0;
    float FrameCount = 0;
    float AttackFrame = 0;
    float AttackFrameCount = 0;
    int32_t Health = 0;
    int32_t HalfWidth = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
    int32_t Angle = 0;
    int32_t Reload = 0;
    uint8_t Alive = 0;
    uint8_t JumpInput = 0, LeftInput = 0, RightInput = 0;
    uint8_t Attacking = 0;
    int32_t TurnDelay = 0;
    int32_t StuckTicks = 0;
    uint8_t Alerted = 0;
    uint8_t HitDone = 0;
};

// Record 0 is the player.
extern std::vector<TCreature> Creatures;

inline bool FacesLeft(const TCreature& c) {
    return c.Angle > 90 && c.Angle < 270;
}

void SetupCreatures();
void StepCreatures();
void DrawCreatures();
