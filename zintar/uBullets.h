// The player's bullets: straight flight, walls, hits with knock-back, and their trails.
#pragma once
#include <cstdint>
#include <vector>

struct TBullet {
    uint8_t Kind = 0;
    float X = 0, Y = 0;
    float OldX = 0, OldY = 0;
    float Speed = 0;
    int32_t Angle = 0;
    uint8_t Active = 0;
};

extern std::vector<TBullet> Bullets;

void SpawnBullet(int kind, int angle, double x, double y, double speed);
void StepBullets();
void DrawBullets();
