// The process-wide generators behind Random and DrawRandom.
#include "GameRandom.h"

#include <host/random.h>

namespace varkon {
namespace {
host::CrtRand gLogic;
host::CrtRand gDraw(12345);
}  // namespace

void SeedRandom(uint32_t seed) {
    gLogic.srand(seed);
}
uint32_t RandomState() {
    return gLogic.state();
}
int Random(int k) {
    return k > 0 ? gLogic.rand() % k : 0;
}
int DrawRandom(int k) {
    return k > 0 ? gDraw.rand() % k : 0;
}
void SeedDrawRandom(uint32_t seed) {
    gDraw.srand(seed);
}

}  // namespace varkon
