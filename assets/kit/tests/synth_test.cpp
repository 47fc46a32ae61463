// Synthesiser: pitch of oscillators, envelopes, effects' levels and determinism.
#include "kit/synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;

namespace {
double measured_hz(const Sound& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += s.samples[i - 1] < 0 && s.samples[i] >= 0;
    return crossings * double(s.rate) / double(to - from);
}
}  // namespace

TEST(Oscillators, EveryWaveSoundsAtItsFrequency) {
    for (Wave w : {Wave::Square, Wave::Saw, Wave::Triangle, Wave::Sine, Wave::Pulse}) {
        Tone t;
        t.wave = w;
        t.freq = 441;
        t.duration = 0.5f;
        t.env = {0.0f, 0.0f, 1.0f, 0.0f};
        const Sound s = render(t, 22050);
        EXPECT_EQ(s.frames(), 11025u);
        EXPECT_NEAR(measured_hz(s, 1000, 11000), 441, 6) << int(w);
        EXPECT_LE(peak(s), 1.0f);
    }
    Tone sweep;
    sweep.wave = Wave::Sine;
    sweep.freq = 200, sweep.freq_end = 800, sweep.duration = 1.0f, sweep.env = {0, 0, 1, 0};
    const Sound s = render(sweep, 22050);
    EXPECT_LT(measured_hz(s, 0, 2205), 260);
    EXPECT_GT(measured_hz(s, 19845, 22050), 700);
}

TEST(Envelope, AdsrShape) {
    const Adsr e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.at(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.at(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(e.at(0.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.at(1.0f, 1.0f), 0.5f);
    EXPECT_GT(e.at(1.1f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.at(1.25f, 1.0f), 0.0f);
    // A note released during its attack falls from where it was.
    EXPECT_LE(e.at(0.06f, 0.05f), 0.5f);
}

TEST(Filters, LowpassTakesOutHighs) {
    Tone t;
    t.wave = Wave::Noise;
    t.freq = 22050;
    t.duration = 0.5f;
    t.env = {0, 0, 1, 0};
    Sound n = render(t, 22050);
    Sound low = n;
    lowpass(low, 300);
    Sound high = n;
    highpass(high, 5000);
    EXPECT_LT(rms(low), rms(n) * 0.35f);
    EXPECT_LT(rms(high), rms(n) * 0.9f);
    Sound a(22050, 1, 10), b(22050, 1, 5);
    std::fill(b.samples.begin(), b.samples.end(), 0.5f);
    mix_into(a, b, 10.0 / 22050, 2.0f);
    EXPECT_EQ(a.frames(), 15u);
    EXPECT_FLOAT_EQ(a.samples[12], 1.0f);
}

TEST(Effects, AllEffectsAreCleanDeterministicAndDistinct) {
    std::vector<float> lengths;
    for (const std::string& name : effect_names()) {
        SCOPED_TRACE(name);
        const Effect e = effect_from_name(name);
        const Sound s = make_effect(e);
        EXPECT_EQ(s.rate, 22050);
        EXPECT_GT(s.seconds(), 0.005);
        EXPECT_LT(s.seconds(), 3.0);
        EXPECT_NEAR(peak(s), 0.9f, 1e-4f);
        for (float v : s.samples) ASSERT_TRUE(std::isfinite(v));
        EXPECT_LT(std::fabs(s.samples.back()), 0.02f);  // ends quietly: no click
        EXPECT_EQ(s.samples, make_effect(e).samples);
        const Sound other = make_effect(e, {.seed = 2});
        EXPECT_NE(s.samples, other.samples);  // seeds vary it
    }
    EXPECT_THROW(effect_from_name("boing"), Error);
    const Sound slow = make_effect(Effect::Jump, {.length = 2.0f});
    EXPECT_GT(slow.seconds(), make_effect(Effect::Jump).seconds() * 1.5);
}

TEST(Effects, VoiceHasAPitchedBuzzThatFalls) {
    const Sound ow = make_effect(Effect::Ow);
    EXPECT_GT(ow.seconds(), 0.25);
    // Early part has higher pitch than the end (the "ow" falls).
    const size_t n = ow.frames();
    auto energy = [&](size_t a, size_t b) {
        double e = 0;
        for (size_t i = a; i < b; ++i) e += double(ow.samples[i]) * ow.samples[i];
        return e;
    };
    EXPECT_GT(energy(n / 10, n / 2), energy(n * 9 / 10, n) * 2);
}
