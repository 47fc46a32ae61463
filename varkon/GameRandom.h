// The game's random numbers: the C runtime's rand(), bit for bit, and a separate one for drawing.
#pragma once

#include <cstdint>

namespace varkon {

void SeedRandom(uint32_t seed);
uint32_t RandomState();
// rand() modulo k, as the originals wrote random(k).
int Random(int k);
// Flicker of sparks and muzzle flashes: drawn from a generator of its own, so the number of
// frames drawn never changes what the game does (demos replay whatever the frame rate). The
// board restarts it from the tick count before each picture, so a picture depends on the
// game's state alone.
int DrawRandom(int k);
void SeedDrawRandom(uint32_t seed);

}  // namespace varkon
