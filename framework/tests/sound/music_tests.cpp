// The music player: opening modules and streams, fades per tick, volumes, positions, pause.
#include <gtest/gtest.h>
#include <kit/music.h>
#include <kit/sound.h>

#include <algorithm>
#include <cstdlib>

#include "host/audio.h"
#include "sound/AudioBinding.h"
#include "sound/BassMusicInterface.h"
#include "sound/SoundFixtures.h"

namespace Vexa::Test {
namespace {

// Three short patterns of a square lead, 0.12 s a row: each order is audibly different.
Bytes MakeModule() {
    kit::Module m;
    m.channels = 2;
    m.instruments.push_back(kit::make_instrument(kit::Timbre::SquareLead));
    for (int p = 0; p < 3; ++p) {
        kit::Pattern pattern(16, 2);
        for (int row = 0; row < 16; row += 2)
            pattern.at(row, 0) = kit::Cell{kit::xm_note(4, (row + p * 5) % 12), 1, 0, 0, 0};
        m.patterns.push_back(pattern);
    }
    m.order = {0, 1, 2};
    const kit::Bytes bytes = kit::encode_xm(m);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes ConstantWav(int frames, int16_t level) {
    Bytes data;
    for (int i = 0; i < frames; ++i) Put16(data, static_cast<uint16_t>(level));
    return MakeWav(data, 1, 44100, 16);
}

class MusicTest : public testing::Test {
  protected:
    void SetUp() override {
        AudioBinding::UseManualClock(true);
        music = std::make_unique<BassMusicInterface>(nullptr);
    }
    void TearDown() override {
        music.reset();
        AudioBinding::UseManualClock(false);
    }
    std::string File(const std::string& name, const Bytes& bytes) {
        WriteBytes(dir / name, bytes);
        return dir / name;
    }
    std::vector<int16_t> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        host::Mixer::instance().mix(out.data(), frames);
        return out;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) music->Update();
    }

    ScratchDir dir;
    std::unique_ptr<BassMusicInterface> music;
};

TEST(MusicInterfaceBase, DoesNothing) {
    MusicInterface none;
    EXPECT_FALSE(none.LoadMusic(0, "music/intro"));
    none.FadeIn(0, -1, 0.002, false);
    none.Update();
    EXPECT_FALSE(none.IsPlaying(0));
}

TEST_F(MusicTest, OpensModulesFirstThenStreams) {
    const Bytes module = MakeModule();
    const Bytes ogg = EncodeOgg(4000, 2, 44100, 9);
    const kit::Bytes mp3 = kit::encode_mp3(kit::Sound(44100, 1, 4000));
    ASSERT_TRUE(music->LoadMusic(0, File("intro", module)));
    EXPECT_TRUE(music->GetSong(0)->isModule);
    ASSERT_TRUE(music->LoadMusic(1, File("oggsong", ogg)))
        << "no extension, not a module: a stream";
    EXPECT_FALSE(music->GetSong(1)->isModule);
    ASSERT_TRUE(music->LoadMusic(2, File("song.OGG", ogg)));
    EXPECT_FALSE(music->GetSong(2)->isModule);
    ASSERT_TRUE(music->LoadMusic(3, File("song.mp3", Bytes(mp3.begin(), mp3.end()))));
    ASSERT_TRUE(music->LoadMusic(4, File("song.wav", ConstantWav(1000, 5))));
    ASSERT_TRUE(music->LoadMusic(5, File("song.xm", module)));
    EXPECT_TRUE(music->GetSong(5)->isModule);

    EXPECT_FALSE(music->LoadMusic(6, File("module.ogg", module)))
        << "a stream extension opens only streams";
    EXPECT_FALSE(music->LoadMusic(6, File("junk", Bytes(3000, 0x42))));
    EXPECT_FALSE(music->LoadMusic(6, (dir / "missing")));
    EXPECT_EQ(music->GetSong(6), nullptr);
    // Backslash folders as the music list may write them.
    std::filesystem::create_directory(dir / "music");
    File("music/boss", module);
    EXPECT_TRUE(music->LoadMusic(7, dir.path().string() + "\\music\\boss"));
}

TEST_F(MusicTest, FadeInReachesFullVolumeAfter500TicksAndFadeOutStopsAfter250) {
    ASSERT_TRUE(music->LoadMusic(0, File("intro", MakeModule())));
    music->FadeIn(0, -1, 0.002, false);
    EXPECT_TRUE(music->IsPlaying(0));
    EXPECT_EQ(music->GetSong(0)->volume, 0.0) << "a song that has not played starts silent";
    Ticks(499);
    EXPECT_LT(music->GetSong(0)->volume, 1.0);
    Ticks(1);
    EXPECT_EQ(music->GetSong(0)->volume, 1.0);
    EXPECT_EQ(music->GetSong(0)->fadeSpeed, 0.0) << "the fade ends at the maximum";

    music->FadeOut(0, true, 0.004);
    Ticks(249);
    EXPECT_GT(music->GetSong(0)->volume, 0.0);
    EXPECT_TRUE(music->IsPlaying(0));
    Ticks(1);
    EXPECT_EQ(music->GetSong(0)->volume, 0.0);
    EXPECT_FALSE(music->IsPlaying(0)) << "stopped when faded";

    // A silent song ignores FadeOut; FadeOutEverySong does not look.
    music->FadeOut(0, true, 0.004);
    EXPECT_EQ(music->GetSong(0)->fadeSpeed, 0.0);
    music->FadeOutEverySong(false, 0.01);
    EXPECT_EQ(music->GetSong(0)->fadeSpeed, -0.01);
    Ticks(1);
    EXPECT_EQ(music->GetSong(0)->fadeSpeed, 0.0);
}

TEST_F(MusicTest, FadeOutWithoutStopKeepsPlayingSilently) {
    ASSERT_TRUE(music->LoadMusic(1, File("level", MakeModule())));
    music->PlayMusic(1, 0, false);
    EXPECT_EQ(music->GetSong(1)->volume, 1.0);
    music->FadeOut(1, false, 0.5);
    Ticks(3);
    EXPECT_EQ(music->GetSong(1)->volume, 0.0);
    EXPECT_TRUE(music->IsPlaying(1));
}

TEST_F(MusicTest, VolumesMultiplyIntoTheMixerGain) {
    ASSERT_TRUE(music->LoadMusic(0, File("tone.wav", ConstantWav(44100, 10000))));
    music->SetMusicVolume(0.5);
    EXPECT_EQ(music->MusicVolumeLevel(), 50);
    music->SetSongVolumeCap(0, 0.6);
    music->PlayMusic(0, 0, false);
    EXPECT_DOUBLE_EQ(music->GetSong(0)->volume, 0.6) << "playing starts at the cap";
    std::vector<int16_t> out = Mix(512);
    EXPECT_NEAR(out[1000], 10000 * 0.6 * 0.5, 1);
    music->SetSongVolume(0, 0.25);
    out = Mix(512);
    EXPECT_NEAR(out[1000], 10000 * 0.25 * 0.5, 1);
    music->SetSongVolumeCap(0, 0.1);
    EXPECT_DOUBLE_EQ(music->GetSong(0)->volume, 0.1);
    music->SetMusicVolume(0.0);
    out = Mix(512);
    EXPECT_EQ(out[1000], 0);
    // Module amplification is for modules only; 50 is the song's own level.
    music->SetModuleGain(0, 1.0);
    EXPECT_EQ(music->GetSong(0)->amplify, BassMusicInterface::kDefaultAmplify);
    ASSERT_TRUE(music->LoadMusic(1, File("m", MakeModule())));
    music->SetModuleGain(1, 0.8);
    EXPECT_EQ(music->GetSong(1)->amplify, 80);
}

// The first frames of the module rendered directly from an order position.
std::vector<int16_t> Direct(const Bytes& module, int order, size_t skip, size_t frames) {
    auto stream = host::open_module(module, -1);
    if (order > 0) stream->seek_order(order);
    std::vector<int16_t> out((skip + frames) * 2);
    size_t done = 0;
    while (done < skip + frames) {
        const size_t got = stream->read(out.data() + done * 2, skip + frames - done);
        if (got == 0) break;
        done += got;
    }
    return std::vector<int16_t>(out.begin() + skip * 2, out.end());
}

// The largest sample difference (libopenmpt dithers its 16-bit output a little).
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t from = 0) {
    if (a.size() != b.size()) return 65536;
    int worst = 0;
    for (size_t i = from; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST_F(MusicTest, OffsetIsTheOrderPositionAndMinusOneGoesOn) {
    const Bytes module = MakeModule();
    ASSERT_TRUE(music->LoadMusic(2, File("m2", module)));
    music->PlayMusic(2, 1, false);
    EXPECT_LE(MaxDifference(Mix(2048), Direct(module, 1, 0, 2048)), 2);
    EXPECT_GT(MaxDifference(Direct(module, 1, 0, 2048), Direct(module, 0, 0, 2048)), 1000);

    // Stopped, the song keeps its place; -1 goes on from there.
    music->StopMusic(2);
    EXPECT_FALSE(music->IsPlaying(2));
    const std::vector<int16_t> silence = Mix(1000);
    EXPECT_EQ(silence, std::vector<int16_t>(2000, 0));
    music->PlayMusic(2, -1, false);
    std::vector<int16_t> resumed = Mix(2048);
    std::vector<int16_t> expected = Direct(module, 1, 2048, 2048);
    // The gain glides up from the stop's silence over the first 64 frames.
    EXPECT_LE(MaxDifference(resumed, expected, 128), 2);

    // Offset 0 starts the module again from its first order.
    music->PlayMusic(2, 0, false);
    EXPECT_LE(MaxDifference(Mix(1024), Direct(module, 0, 0, 1024)), 2);
}

TEST_F(MusicTest, AStreamOffsetIsInMilliseconds) {
    Bytes data;
    for (int i = 0; i < 44100; ++i) Put16(data, static_cast<uint32_t>(i % 30000));
    ASSERT_TRUE(music->LoadMusic(0, File("count.wav", MakeWav(data, 1, 44100, 16))));
    music->PlayMusic(0, 500, false);
    EXPECT_EQ(Mix(4)[0], 22050);
    music->PlayMusic(0, 0, false);
    EXPECT_EQ(Mix(4)[0], 0);
    Mix(1000);
    music->StopMusic(0);
    music->SetSongVolume(0, 1.0);
    music->PlayMusic(0, -1, false);  // goes on (the gain glides from the stop's silence)
    const std::vector<int16_t> out = Mix(100);
    EXPECT_EQ(out[198], 1004 + 99);
}

TEST(MusicPlayerChoice, SoundOffGivesTheSilentBase) {
    AudioBinding::UseManualClock(true);
    auto off = MakeMusicPlayer(nullptr, true, false);
    EXPECT_EQ(dynamic_cast<BassMusicInterface*>(off.get()), nullptr);
    auto on = MakeMusicPlayer(nullptr, false, true);
    EXPECT_NE(dynamic_cast<BassMusicInterface*>(on.get()), nullptr)
        << "the FMOD switch gives the same player";
    on.reset();
    EXPECT_EQ(AudioBinding::Users(), 0);
    AudioBinding::UseManualClock(false);
}

TEST_F(MusicTest, PauseResumeAndTheEndOfANonLoopingStream) {
    ASSERT_TRUE(music->LoadMusic(3, File("short.wav", ConstantWav(3000, 2000))));
    music->PlayMusic(3, 0, true);
    EXPECT_TRUE(music->IsPlaying(3));
    music->PauseMusic(3);
    EXPECT_FALSE(music->IsPlaying(3));
    EXPECT_EQ(Mix(4000)[10], 0);
    music->ResumeMusic(3);
    EXPECT_TRUE(music->IsPlaying(3));
    Mix(4000);
    EXPECT_FALSE(music->IsPlaying(3)) << "played once to its end";

    music->PlayMusic(3, 0, false);
    Mix(10000);
    EXPECT_TRUE(music->IsPlaying(3)) << "looping";
    music->PauseAllMusic();
    EXPECT_FALSE(music->IsPlaying(3));
    music->ResumeAllMusic();
    EXPECT_TRUE(music->IsPlaying(3));
    music->StopAllMusic();
    music->ResumeMusic(3);
    EXPECT_FALSE(music->IsPlaying(3)) << "a stopped song needs a play, not a resume";
}

TEST_F(MusicTest, UnloadFreesAndUnknownIdsAreIgnored) {
    ASSERT_TRUE(music->LoadMusic(0, File("a", MakeModule())));
    ASSERT_TRUE(music->LoadMusic(1, File("b.wav", ConstantWav(1000, 1))));
    music->PlayMusic(0, 0, false);
    music->PlayMusic(1, 0, false);
    EXPECT_EQ(host::Mixer::instance().voice_count(), 2u);
    music->UnloadMusic(0);
    EXPECT_EQ(music->GetSong(0), nullptr);
    EXPECT_EQ(host::Mixer::instance().voice_count(), 1u);
    for (int id : {0, 42}) {
        music->PlayMusic(id, 0, false);
        music->FadeIn(id, -1, 0.1, false);
        music->SetSongVolume(id, 1.0);
        EXPECT_FALSE(music->IsPlaying(id));
    }
    music->UnloadAllMusic();
    EXPECT_EQ(music->GetSong(1), nullptr);
    EXPECT_EQ(host::Mixer::instance().voice_count(), 0u);
}

TEST_F(MusicTest, ReloadingAnIdReplacesTheSong) {
    ASSERT_TRUE(music->LoadMusic(0, File("a.wav", ConstantWav(1000, 1))));
    music->PlayMusic(0, 0, false);
    ASSERT_TRUE(music->LoadMusic(0, File("b", MakeModule())));
    EXPECT_TRUE(music->GetSong(0)->isModule);
    EXPECT_FALSE(music->IsPlaying(0));
    EXPECT_EQ(host::Mixer::instance().voice_count(), 0u);
}

}  // namespace
}  // namespace Vexa::Test
