// Tests of the DirectSound volume and pan conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/audio.h"

using namespace host;

TEST(AudioVolume, HundredthsOfDecibelToGain) {
    struct Case {
        int db100;
        float gain;
    } cases[] = {{0, 1.0f},     {-605, 0.4983f}, {-602, 0.5000f}, {-2000, 0.1f}, {-6000, 0.001f},
                 {-10000, 0.f}, {-20000, 0.f},   {300, 1.0f},     {-1, 0.99885f}};
    for (const Case& c : cases) EXPECT_NEAR(db100_to_gain(c.db100), c.gain, 5e-5) << c.db100;
}

TEST(AudioVolume, GainToHundredthsOfDecibel) {
    struct Case {
        float gain;
        int db100;
    } cases[] = {{1.0f, 0},       {0.5f, -602},
                 {0.1f, -2000},   {0.0f, -10000},
                 {-1.0f, -10000}, {2.0f, 0},
                 {1e-7f, -10000}, {std::numeric_limits<float>::quiet_NaN(), -10000}};
    for (const Case& c : cases) EXPECT_EQ(gain_to_db100(c.gain), c.db100) << c.gain;
}

TEST(AudioVolume, ConversionsRoundTripOverTheWholeRange) {
    for (int h = -9999; h <= 0; ++h) ASSERT_EQ(gain_to_db100(db100_to_gain(h)), h);
}

TEST(AudioVolume, DirectSoundPanAttenuatesTheFarSide) {
    struct Case {
        int pan;
        float left, right;
    } cases[] = {{0, 1, 1},     {605, 0.4983f, 1}, {-605, 1, 0.4983f}, {2000, 0.1f, 1},
                 {10000, 0, 1}, {-10000, 1, 0},    {25000, 0, 1},      {-25000, 1, 0}};
    for (const Case& c : cases) {
        float l = -1, r = -1;
        ds_pan_gains(c.pan, l, r);
        EXPECT_NEAR(l, c.left, 5e-5) << c.pan;
        EXPECT_NEAR(r, c.right, 5e-5) << c.pan;
    }
}
