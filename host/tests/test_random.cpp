// The C runtime and Delphi generators must give the originals' sequences.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/random.h"

TEST(CrtRand, SeedOneGivesTheRuntimeSequence) {
    host::CrtRand r;
    EXPECT_EQ(r.rand(), 41);
    EXPECT_EQ(r.rand(), 18467);
    EXPECT_EQ(r.rand(), 6334);
    EXPECT_EQ(r.rand(), 26500);
    r.srand(1);
    EXPECT_EQ(r.rand(), 41);
}

TEST(CrtRand, StaysWithinFifteenBits) {
    host::CrtRand r(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        int v = r.rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 0x7FFF);
    }
}

TEST(DelphiRandom, MatchesTheLinearCongruentialTable) {
    // RandSeed after each step and Random(100), worked out independently.
    struct Step {
        uint32_t seed;
        int value;
    };
    const Step table[] = {
        {1, 0}, {134775814, 3}, {3698175007u, 86}, {870078620, 20}, {1172187917, 27}};
    host::DelphiRandom r(0);
    for (const auto& s : table) {
        EXPECT_EQ(r.Random(100), s.value);
        EXPECT_EQ(r.RandSeed(), s.seed);
    }
    host::DelphiRandom d(12345);
    const int dice[] = {2, 1, 0, 3};
    for (int v : dice) EXPECT_EQ(d.Random(6), v);
}

TEST(DelphiRandom, FloatAndDegenerateRanges) {
    host::DelphiRandom r(7);
    EXPECT_DOUBLE_EQ(r.Random(), 943430692.0 / 4294967296.0);
    EXPECT_EQ(r.RandSeed(), 943430692u);
    EXPECT_EQ(r.Random(0), 0);
    EXPECT_EQ(r.Random(-5), 0);
    host::DelphiRandom big(0xFFFFFFFF);
    for (int i = 0; i < 1000; ++i) {
        int v = big.Random(0x7FFFFFFF);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 0x7FFFFFFF);
        double f = big.Random();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
}

TEST(DefaultSeed, ComesFromQuintetSeed) {
    setenv("QUINTET_SEED", "4242", 1);
    EXPECT_EQ(host::default_seed(), 4242u);
    host::DelphiRandom r;
    r.Randomize();
    EXPECT_EQ(r.RandSeed(), 4242u);
    unsetenv("QUINTET_SEED");
}
