// Tests of the software mixer, driven by calling mix() on a manual silent device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "host/audio.h"
#include "test_audio_fixtures.h"

using namespace host;
using namespace audio_fixtures;

namespace {

std::shared_ptr<const Pcm> constant(int16_t value, size_t frames, int rate = 44100,
                                    int channels = 1, int16_t right = 0) {
    auto p = std::make_shared<Pcm>();
    p->rate = rate;
    p->channels = channels;
    for (size_t i = 0; i < frames; ++i) {
        p->samples.push_back(value);
        if (channels == 2) p->samples.push_back(right);
    }
    return p;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m.open_manual();
        m.set_master(1.0f);
    }
    void TearDown() override { m.close(); }

    // Mixes n frames; returns the interleaved stereo output.
    std::vector<int16_t> run(size_t n) {
        std::vector<int16_t> out(n * 2, 12345);
        m.mix(out.data(), n);
        return out;
    }
    // Frames mixed until no voice is left (at most limit), counting frames with sound.
    size_t sounding_frames(size_t limit = 100000) {
        size_t count = 0;
        for (size_t done = 0; done < limit && m.voice_count(); done += 256) {
            auto out = run(256);
            for (size_t i = 0; i < 256; ++i) count += out[2 * i] != 0 || out[2 * i + 1] != 0;
        }
        return count;
    }

    Mixer& m = Mixer::instance();
};

}  // namespace

TEST_F(MixerTest, OneShotEndsAndReleasesItself) {
    VoiceId v = m.play(constant(10000, 1000));
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(m.playing(v));
    EXPECT_EQ(m.voice_count(), 1u);
    auto out = run(512);
    for (size_t i = 0; i < 512 * 2; ++i) ASSERT_EQ(out[i], 10000) << i;
    out = run(512);
    EXPECT_EQ(out[2 * 487], 10000);
    EXPECT_EQ(out[2 * 488], 0);
    EXPECT_EQ(out[2 * 511 + 1], 0);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(m.voice_count(), 0u);
}

TEST_F(MixerTest, LoopingContinuesUntilStopped) {
    VoiceParams p;
    p.loop = true;
    auto pcm = std::make_shared<Pcm>();
    pcm->samples = {1000, 2000, 3000};
    VoiceId v = m.play(pcm, p);
    auto out = run(3000);
    for (size_t i = 0; i < 3000; ++i) ASSERT_EQ(out[2 * i], 1000 * (1 + int(i % 3))) << i;
    EXPECT_TRUE(m.playing(v));
    m.set_loop(v, false);  // finishes the current pass, then ends
    out = run(10);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[2 * 2], 3000);
    EXPECT_EQ(out[2 * 3], 0);
    EXPECT_FALSE(m.playing(v));

    v = m.play(pcm, p);
    run(100);
    m.stop(v);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(m.voice_count(), 0u);
    EXPECT_EQ(run(10)[0], 0);
}

TEST_F(MixerTest, GainAndPanAreExactOnAConstantSignal) {
    struct Case {
        const char* what;
        VoiceParams p;
        int channels;
        int16_t left, right;
    } cases[] = {
        {"centre", {}, 1, 10000, 10000},
        {"half volume", {.volume = 0.5f}, 1, 5000, 5000},
        {"pan right half", {.volume = 0.5f, .pan = 0.5f}, 1, 2500, 5000},
        {"pan hard left", {.pan = -1.0f}, 1, 10000, 0},
        {"side gains", {.volume = 0.5f, .left = 0.25f, .right = 1.0f}, 1, 1250, 5000},
        {"stereo balance", {.pan = -0.25f}, 2, 10000, -6000},
        {"silent", {.volume = 0.0f}, 1, 0, 0},
        {"beyond range", {.volume = -3.0f, .pan = 9.0f}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        VoiceId v = m.play(constant(10000, 4000, 44100, c.channels, -8000), c.p);
        auto out = run(256);
        EXPECT_EQ(out[0], c.left) << c.what;
        EXPECT_EQ(out[1], c.right) << c.what;
        EXPECT_EQ(out[2 * 255], c.left) << c.what;
        EXPECT_EQ(out[2 * 255 + 1], c.right) << c.what;
        m.stop(v);
    }
}

TEST_F(MixerTest, ChangesGlideBrieflyThenHold) {
    VoiceId v = m.play(constant(10000, 44100));
    run(64);
    m.set_volume(v, 0.5f);
    m.set_pan(v, 1.0f);
    auto out = run(256);
    EXPECT_LT(out[0], 10000);  // gliding from the old gains ...
    EXPECT_GT(out[0], 5000);
    EXPECT_EQ(out[2 * 100], 0);  // ... to the new ones
    EXPECT_EQ(out[2 * 100 + 1], 5000);
    m.set_side_gains(v, 0.2f, 0.4f);
    out = run(256);
    EXPECT_EQ(out[2 * 200], 1000);
    EXPECT_EQ(out[2 * 200 + 1], 2000);
    m.set_master(0.5f);
    out = run(256);
    EXPECT_EQ(out[2 * 200], 500);
}

TEST_F(MixerTest, PitchAndSourceRateScaleTheDuration) {
    struct Case {
        int rate;
        double pitch;
        size_t frames, expected;
    } cases[] = {{44100, 1.0, 1000, 1000}, {44100, 2.0, 1000, 500},  {44100, 0.5, 1000, 2000},
                 {22050, 1.0, 1000, 2000}, {22050, 2.0, 1000, 1000}, {11025, 1.0, 100, 400}};
    for (const Case& c : cases) {
        VoiceParams p;
        p.pitch = c.pitch;
        m.play(constant(8000, c.frames, c.rate), p);
        EXPECT_EQ(sounding_frames(), c.expected) << c.rate << " x" << c.pitch;
    }
    // set_pitch acts on a playing voice.
    VoiceId v = m.play(constant(8000, 1000));
    run(500);
    m.set_pitch(v, 2.0);
    run(249);
    EXPECT_TRUE(m.playing(v));
    run(2);
    EXPECT_FALSE(m.playing(v));
}

TEST_F(MixerTest, ResamplesByLinearInterpolation) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = 22050;
    pcm->samples = {0, 10000, -10000};
    m.play(pcm);
    auto out = run(8);
    const int16_t expected[] = {0, 5000, 10000, 0, -10000, -10000, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST_F(MixerTest, ManyVoicesAreSummedAndClipped) {
    struct Case {
        int voices;
        int16_t value, expected;
    } cases[] = {{3, 10000, 30000}, {5, 10000, 32767}, {5, -10000, -32768}, {40, 100, 4000}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.voices; ++i) m.play(constant(c.value, 300));
        EXPECT_EQ(m.voice_count(), size_t(c.voices));
        auto out = run(300);
        EXPECT_EQ(out[0], c.expected) << c.voices;
        EXPECT_EQ(out[2 * 299 + 1], c.expected) << c.voices;
        run(1);
        EXPECT_EQ(m.voice_count(), 0u);
    }
}

TEST_F(MixerTest, PausedVoicesHoldTheirPlace) {
    auto pcm = std::make_shared<Pcm>();
    pcm->samples = {1, 2, 3, 4, 5, 6};
    VoiceParams p;
    p.paused = true;
    VoiceId v = m.play(pcm, p);
    EXPECT_EQ(run(100)[0], 0);
    EXPECT_TRUE(m.playing(v));
    m.set_paused(v, false);
    auto out = run(2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[2], 2);
    m.set_paused(v, true);
    run(50);
    m.set_paused(v, false);
    EXPECT_EQ(run(1)[0], 3);
}

TEST_F(MixerTest, StreamsPlayLoopAndRelease) {
    std::vector<int16_t> s(2000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(i);
    auto stream = open_wav_stream(make_wav(44100, 1, 16, s));
    ASSERT_NE(stream, nullptr);
    VoiceId v = m.play_stream(std::move(stream));
    auto out = run(2100);
    EXPECT_EQ(out[2 * 1999], 1999);
    EXPECT_EQ(out[2 * 2000], 0);
    EXPECT_FALSE(m.playing(v));

    VoiceParams p;
    p.loop = true;
    v = m.play_stream(open_wav_stream(make_wav(22050, 1, 16, s)), p);
    out = run(10000);  // 2.5 passes at half speed
    EXPECT_EQ(out[2 * 4000], 0);
    EXPECT_EQ(out[2 * 4002], 1);
    EXPECT_EQ(out[2 * 9001], 500);  // interpolated half-way between frames 500 and 501
    EXPECT_TRUE(m.playing(v));
    m.stop_all();
    EXPECT_EQ(m.voice_count(), 0u);
}

// A mono stream of known samples that records how it is read.
class CountingStream final : public Stream {
  public:
    CountingStream(size_t frames, std::vector<size_t>& reads, int& rewinds)
        : frames_(frames), reads_(reads), rewinds_(rewinds) {}
    static int16_t sample(size_t frame) { return int16_t(frame % 30000 + 1); }
    int rate() const override { return 44100; }
    int channels() const override { return 1; }
    size_t read(int16_t* out, size_t frames) override {
        reads_.push_back(frames);
        const size_t n = std::min(frames, frames_ - pos_);
        for (size_t i = 0; i < n; ++i) out[i] = sample(pos_ + i);
        pos_ += n;
        return n;
    }
    bool rewind() override {
        ++rewinds_;
        pos_ = 0;
        return true;
    }

  private:
    size_t frames_, pos_ = 0;
    std::vector<size_t>& reads_;
    int& rewinds_;
};

// Streams are decoded ahead of the output; a tracker module gives the same samples only when
// read in the same sizes, and the loop flag counts until the end is actually reached.
TEST_F(MixerTest, StreamsAreReadAheadInEqualChunksAndLoopWhenTheEndIsDue) {
    std::vector<size_t> reads;
    int rewinds = 0;
    VoiceParams p;
    p.loop = true;
    VoiceId v = m.play_stream(std::make_unique<CountingStream>(10000, reads, rewinds), p);
    size_t heard = 0;
    bool in_order = true;
    for (size_t block : {1, 300, 2048, 777, 4096, 1778}) {  // 9000 frames
        auto out = run(block);
        for (size_t i = 0; i < block; ++i, ++heard)
            in_order = in_order && out[2 * i] == CountingStream::sample(heard);
    }
    EXPECT_TRUE(in_order);
    ASSERT_FALSE(reads.empty());
    for (size_t r : reads) EXPECT_EQ(r, reads.front());
    EXPECT_EQ(rewinds, 0);
    // All of it is read by now; turned off before its end plays, the loop does not happen.
    m.set_loop(v, false);
    auto out = run(2000);
    EXPECT_EQ(out[2 * 999], CountingStream::sample(9999));
    EXPECT_EQ(out[2 * 1000], 0);
    EXPECT_FALSE(m.playing(v));
    EXPECT_EQ(rewinds, 0);

    // Left on, it starts over right after the last frame.
    rewinds = 0;
    v = m.play_stream(std::make_unique<CountingStream>(10000, reads, rewinds), p);
    run(9990);
    out = run(20);
    EXPECT_EQ(out[2 * 9], CountingStream::sample(9999));
    EXPECT_EQ(out[2 * 10], CountingStream::sample(0));
    EXPECT_EQ(rewinds, 1);
    EXPECT_TRUE(m.playing(v));
    m.stop(v);
}

TEST_F(MixerTest, RefusesWhatCannotPlayAndIgnoresUnknownVoices) {
    EXPECT_EQ(m.play(nullptr), 0u);
    EXPECT_EQ(m.play(std::make_shared<Pcm>()), 0u);
    auto three = std::make_shared<Pcm>();
    three->channels = 3;
    three->samples = {1, 2, 3};
    EXPECT_EQ(m.play(three), 0u);
    EXPECT_EQ(m.play_stream(nullptr), 0u);
    EXPECT_FALSE(m.playing(0));
    for (VoiceId v : {0u, 777u}) {
        m.stop(v);
        m.set_volume(v, 1);
        m.set_pan(v, 0);
        m.set_pitch(v, 2);
        m.set_loop(v, true);
        m.set_paused(v, true);
        m.set_side_gains(v, 1, 1);
        EXPECT_FALSE(m.playing(v));
    }
    EXPECT_EQ(m.voice_count(), 0u);
    // A looping stream that holds no audio ends instead of spinning.
    VoiceParams p;
    p.loop = true;
    VoiceId v = m.play_stream(open_wav_stream(make_wav(44100, 1, 16, {})), p);
    ASSERT_NE(v, 0u);
    run(64);
    EXPECT_FALSE(m.playing(v));
}

// The devices a game may get: the SDL one (the dummy driver under test) and the silent one
// that keeps time, so a one-shot still ends without a sound card.
TEST_F(MixerTest, OneShotsEndOnEveryDevice) {
    const char* was = std::getenv("QUINTET_HEADLESS");
    const std::string saved = was ? was : "";
    unsetenv("QUINTET_HEADLESS");
    for (bool headless : {false, true}) {
        if (headless) setenv("QUINTET_HEADLESS", "1", 1);
        bool device = m.open(true);
        EXPECT_EQ(device, m.has_device());
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (headless) {
            EXPECT_FALSE(device);
        } else if (driver && std::string(driver) == "dummy") {
            EXPECT_TRUE(device);  // SDL's dummy driver is a device with a real-time callback
        }
        VoiceId v = m.play(constant(1000, 2205));  // 50 ms
        for (int i = 0; i < 500 && m.playing(v); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(m.playing(v)) << "headless " << headless;
        m.close();
        EXPECT_FALSE(m.has_device());
        unsetenv("QUINTET_HEADLESS");
    }
    if (was) setenv("QUINTET_HEADLESS", saved.c_str(), 1);
    EXPECT_FALSE(m.open(false));
    // Switching the output keeps the voices; closing stops them.
    VoiceParams p;
    p.loop = true;
    VoiceId v = m.play(constant(1000, 100), p);
    m.open_manual();
    EXPECT_TRUE(m.playing(v));
    EXPECT_EQ(run(1)[0], 1000);
    m.close();
    EXPECT_FALSE(m.playing(v));
}
