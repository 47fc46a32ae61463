// The runtime's random generator (seeded by QUINTET_SEED when set, else the clock).
#pragma once
#include <cstdint>

namespace pack {

void Randomize();
void RandSeed(uint32_t seed);
int Random(int range);  // 0 .. range-1

}  // namespace pack
