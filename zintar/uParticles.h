// Particles: trails, sparks, blood and flying monster pieces, in a list with reused slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct TParticle {
    uint8_t Picture = 0;
    float X = 0, Y = 0;
    float OldX = 0, OldY = 0;
    float VX = 0, VY = 0;
    float Alpha = 0;  // exactly 255: solid and not fading yet
    float Rotation = 0;
    uint8_t Gravity = 0, Bounce = 0, Spinning = 0;
    uint8_t Active = 0;
    int32_t RestSteps = 0;
};

extern std::vector<TParticle> Particles;
constexpr size_t MaxListRecords = 65535;  // the lists' counts are 16-bit

void AddParticle(int picture, bool gravity, bool bounce, double x, double y, double vx, double vy,
                 double alpha, bool spinning);
void Burst(int kind, double x, double y);
void StepParticles();
void DrawParticles();
