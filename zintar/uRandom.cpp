// One DelphiRandom sequence for the whole game.
#include "uRandom.h"

#include "host/random.h"

namespace {
host::DelphiRandom& Gen() {
    static host::DelphiRandom g;
    return g;
}
}  // namespace

int Random(int n) {
    return Gen().Random(n);
}
void Randomize() {
    Gen().Randomize();
}
void SetRandSeed(uint32_t seed) {
    Gen().SetRandSeed(seed);
}
