#include "Fixture.h"
#include <cstdio>
namespace mirefall::test {
TEST(Dbg, Trace) {
    ResetGame();
    for (int i = 0; i < 3000; ++i) {
        Player->Update();
        if (i % 50 == 0 || i < 120) std::printf("%d Z=%.5f VZ=%.6f\n", i, Player->Z, Player->VZ);
    }
}
}
