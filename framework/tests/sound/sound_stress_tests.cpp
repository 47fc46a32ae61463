// Effects starting and ending on all 32 channels while songs fade, with the mixer's own
// output thread running (run under the sanitizers: no race, no leak).
#include <gtest/gtest.h>
#include <kit/music.h>

#include "host/audio.h"
#include "host/clock.h"
#include "sound/AudioBinding.h"
#include "sound/BassMusicInterface.h"
#include "sound/DSoundManager.h"
#include "sound/SoundFixtures.h"
#include "sound/SoundInstance.h"

namespace Vexa::Test {
namespace {

host::Window* SomeWindow() {
    static char window;
    return reinterpret_cast<host::Window*>(&window);
}

Bytes Song(int seed) {
    kit::Module m;
    m.channels = 2;
    m.instruments.push_back(kit::make_instrument(kit::Timbre::Pluck, static_cast<uint32_t>(seed)));
    kit::Pattern pattern(16, 2);
    for (int row = 0; row < 16; row += 4)
        pattern.at(row, 0) = kit::Cell{kit::xm_note(4, (row + seed) % 12), 1, 0, 0, 0};
    m.patterns.push_back(pattern);
    m.order = {0};
    const kit::Bytes bytes = kit::encode_xm(m);
    return Bytes(bytes.begin(), bytes.end());
}

TEST(SoundStress, ThirtyTwoEffectsComeAndGoWhileMusicFades) {
    ScratchDir dir;
    AudioBinding::UseManualClock(false);  // the mixer's real output thread
    DSoundManager sounds(SomeWindow(), false);
    BassMusicInterface music(nullptr);
    ASSERT_TRUE(sounds.Initialized());

    // 5 ms and 20 ms effects.
    WriteBytes(dir / "short.wav", MakeWav(RampSamples(220, 1), 1, 44100, 16));
    WriteBytes(dir / "long.wav", MakeWav(RampSamples(1764, 2), 2, 44100, 16));
    ASSERT_TRUE(sounds.LoadSound(0, dir / "short"));
    ASSERT_TRUE(sounds.LoadSound(1, dir / "long"));
    for (int song = 0; song < 3; ++song) {
        WriteBytes(dir / std::to_string(song), Song(song));
        ASSERT_TRUE(music.LoadMusic(song, dir / std::to_string(song)));
    }
    music.FadeIn(0, -1, 0.01, false);

    // The clean-up clock follows the steps, so sweeps happen often.
    uint32_t now = 0;
    sounds.tickCount = [&now] { return now; };
    int started = 0;
    SoundInstance* looping = nullptr;  // one held, looping instance at a time
    for (int step = 0; step < 1500; ++step) {
        for (int k = 0; k < 3; ++k) {
            SoundInstance* instance = sounds.NewSoundInstance((step + k) % 2);
            if (!instance) continue;  // all 32 busy: dropped
            instance->SetPan((step * 997) % 20001 - 10000);
            instance->ShiftPitch((step % 25) - 12);
            instance->SetVolume((step % 10) / 10.0);
            const bool loop = looping == nullptr && step % 97 == 0;
            if (instance->Play(loop, !loop)) ++started;
            if (loop) looping = instance;
        }
        if (looping && step % 97 == 50) {
            looping->Release();
            looping = nullptr;
        }
        if (step % 7 == 0) sounds.SetVolume((step % 5) / 4.0);
        if (step % 150 == 0) {
            const int song = (step / 150) % 3;
            music.FadeOutEverySong(true, 0.02);
            music.FadeIn(song, step % 300 == 0 ? 0 : -1, 0.01, false);
        }
        if (step % 400 == 399) sounds.StopAllSounds();
        music.Update();
        now += 10;
        host::sleep_precise_us(200);
    }
    EXPECT_GT(started, 100);
    int live = 0;
    for (int i = 0; i < DSoundManager::kChannels; ++i) live += sounds.GetChannel(i) != nullptr;
    EXPECT_LE(live, 32);
    EXPECT_LE(host::Mixer::instance().voice_count(), 32u + 3u);

    // Once released, every channel can be had again.
    if (looping) looping->Release();
    sounds.StopAllSounds();
    music.StopAllMusic();
    now += 2000;
    int fresh = 0;
    for (int i = 0; i < 32; ++i) fresh += sounds.NewSoundInstance(0) != nullptr;
    EXPECT_EQ(fresh, 32);

    // The output thread really mixes: a 5 ms effect ends by itself.
    sounds.ReleaseAllInstances();
    SoundInstance* last = sounds.NewSoundInstance(0);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->Play(false, true));
    for (int wait = 0; wait < 2000 && last->IsPlaying(); ++wait) host::sleep_precise_us(1000);
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_TRUE(last->IsReleased());
}

}  // namespace
}  // namespace Vexa::Test
