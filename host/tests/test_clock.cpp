// The virtual clock moves only when told; the real one never runs backwards.
#include <gtest/gtest.h>

#include "host/clock.h"

TEST(Clock, VirtualTimeMovesOnlyBySleepAndAdvance) {
    host::Clock c(true);
    EXPECT_TRUE(c.is_virtual());
    EXPECT_EQ(c.now_us(), 0u);
    c.sleep_us(10000);  // returns at once and counts the time
    c.advance_us(5500);
    EXPECT_EQ(c.now_us(), 15500u);
    EXPECT_EQ(c.now_ms(), 15u);
}

TEST(Clock, RealTimeIsSteadyAndSleepsAtLeastTheTimeAsked) {
    host::Clock c(false);
    uint64_t t0 = c.now_us();
    c.advance_us(1000000);  // no effect on a real clock
    host::sleep_precise_us(3000);
    uint64_t t1 = c.now_us();
    EXPECT_GE(t1 - t0, 3000u);
    EXPECT_LT(t1 - t0, 1000000u);
    EXPECT_LE(host::steady_ms(), host::steady_us() / 1000 + 1);
}
