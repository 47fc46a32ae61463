// Random over host's bit-exact generator.
#include "pack/Random.h"

#include "host/random.h"

namespace pack {
namespace {
host::DelphiRandom g_rand;
}

void Randomize() {
    g_rand.SetRandSeed(host::default_seed());
}
void RandSeed(uint32_t seed) {
    g_rand.SetRandSeed(seed);
}
int Random(int range) {
    return g_rand.Random(range);
}

}  // namespace pack
