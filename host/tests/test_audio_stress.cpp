// Stress: a minute of audio mixed as fast as possible while the game thread churns voices.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "host/audio.h"
#include "test_audio_fixtures.h"

using namespace host;
using namespace audio_fixtures;

namespace {

struct Lcg {
    uint32_t x = 20240601;
    uint32_t next(uint32_t n) { return ((x = x * 1664525u + 1013904223u) >> 8) % n; }
    float unit() { return float(next(10001)) / 10000.0f; }
};

}  // namespace

TEST(AudioStress, SixtySecondsOfVoices) {
    Mixer& m = Mixer::instance();
    m.open(true);  // with SDL's dummy driver its callback mixes alongside the thread below
    m.set_master(0.5f);

    std::vector<std::shared_ptr<const Pcm>> sounds;
    for (int i = 0; i < 6; ++i) {
        auto p = std::make_shared<Pcm>();
        p->rate = i % 3 == 0 ? 11025 : i % 3 == 1 ? 22050 : 44100;
        p->channels = 1 + i % 2;
        p->samples = sine(p->rate, p->channels, 200 + 150 * i, 0.01 + 0.05 * i);
        sounds.push_back(p);
    }
    const std::vector<uint8_t> wav = make_wav(22050, 2, 16, sine(22050, 2, 330, 0.2));

    constexpr size_t kTotal = 60 * 44100;
    std::atomic<bool> done{false};
    std::atomic<double> loudest{0};
    std::atomic<size_t> started{0};
    std::thread callback([&] {
        std::vector<int16_t> buf(256 * 2);
        // At least 60 s of audio, and on a busy machine long enough for the game thread to
        // have started its share of voices (mixing alone must not race it to the end).
        for (size_t mixed = 0; mixed < kTotal || started < 1500; mixed += 256) {
            m.mix(buf.data(), 256);
            if (mixed % (44100 * 5) < 256)
                loudest = std::max(loudest.load(), rms(buf.data(), buf.size()));
        }
        done = true;
    });

    Lcg rng;
    std::deque<VoiceId> looping, recent;
    for (uint32_t op = 1; !done; ++op) {
        if (op % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
        switch (rng.next(10)) {
            case 0:
            case 1:
            case 2: {  // a one-shot effect
                VoiceParams p;
                p.volume = rng.unit();
                p.pan = rng.unit() * 2 - 1;
                p.pitch = 0.5 + rng.unit() * 1.5;
                VoiceId v = m.play(sounds[rng.next(uint32_t(sounds.size()))], p);
                ASSERT_NE(v, 0u);
                recent.push_back(v);
                ++started;
                break;
            }
            case 3: {  // a looping sound or a streamed one that loops
                VoiceParams p;
                p.loop = true;
                p.volume = 0.3f;
                VoiceId v = rng.next(2) ? m.play(sounds[rng.next(uint32_t(sounds.size()))], p)
                                        : m.play_stream(open_wav_stream(wav), p);
                ASSERT_NE(v, 0u);
                looping.push_back(v);
                ++started;
                break;
            }
            case 4:
                if (!looping.empty()) {
                    m.stop(looping.front());
                    looping.pop_front();
                }
                break;
            case 5:
                m.play_stream(open_wav_stream(wav));  // a streamed one-shot
                ++started;
                break;
            default:
                if (!recent.empty()) {  // changes on voices that may have ended meanwhile
                    VoiceId v = recent[rng.next(uint32_t(recent.size()))];
                    m.set_volume(v, rng.unit());
                    m.set_pan(v, rng.unit() * 2 - 1);
                    m.set_pitch(v, 0.5 + rng.unit());
                    if (rng.next(4) == 0) m.set_side_gains(v, rng.unit(), rng.unit());
                    if (rng.next(8) == 0) m.set_paused(v, rng.next(2));
                    if (rng.next(8) == 0) m.set_paused(v, false);
                    (void)m.playing(v);
                }
                break;
        }
        if (recent.size() > 64) {
            m.set_paused(recent.front(), false);
            recent.pop_front();
        }
        // Keep the voice count in the range the games reach; let the mixer catch up.
        while (m.voice_count() > 32 && !done) {
            if (!looping.empty()) {
                m.stop(looping.front());
                looping.pop_front();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    callback.join();
    EXPECT_GT(started.load(), 1000u);
    EXPECT_GT(loudest.load(), 0.0);

    for (VoiceId v : looping) m.stop(v);
    for (VoiceId v : recent) m.set_paused(v, false);
    for (int i = 0; i < 2000 && m.voice_count(); ++i) m.advance(1024);
    EXPECT_EQ(m.voice_count(), 0u);
    m.close();
}
