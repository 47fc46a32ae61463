// The game's random numbers: the original runtime's generator, one shared sequence.
#pragma once
#include <cstdint>

// Uniform 0..n-1.
int Random(int n);
// Seeds from QUINTET_SEED or the clock.
void Randomize();
// Fixed seed (tests).
void SetRandSeed(uint32_t seed);
