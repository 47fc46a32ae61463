// The sound manager: loading order and the cache, channels and clean-up, volumes, pans, pitch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "host/audio.h"
#include "sound/AudioBinding.h"
#include "sound/DSoundInstance.h"
#include "sound/DSoundManager.h"
#include "sound/SoundFixtures.h"
#include "sound/SoundReaders.h"

namespace Vexa::Test {
namespace {

namespace fs = std::filesystem;

// The manager only asks whether there is a window; it never looks into one.
host::Window* SomeWindow() {
    static char window;
    return reinterpret_cast<host::Window*>(&window);
}

class SoundManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        AudioBinding::UseManualClock(true);
        manager = std::make_unique<DSoundManager>(SomeWindow(), false);
        manager->tickCount = [this] { return now; };
        manager->showMessage = [this](const std::string& caption, const std::string& text) {
            messages.push_back(caption + ": " + text);
        };
        manager->exitProgram = [this](int code) { exits.push_back(code); };
    }
    void TearDown() override {
        manager.reset();
        AudioBinding::UseManualClock(false);
    }

    // A mono 16-bit sound of frames samples of one level, loaded under id.
    void LoadLevel(int id, int frames, int16_t level, int rate = 44100) {
        Bytes data;
        for (int i = 0; i < frames; ++i) Put16(data, static_cast<uint16_t>(level));
        WriteBytes(dir / ("s" + std::to_string(id) + ".wav"), MakeWav(data, 1, rate, 16));
        ASSERT_TRUE(manager->LoadSound(id, dir / ("s" + std::to_string(id))));
    }
    // Mixes frames of output; returns the last stereo frame.
    std::pair<int, int> Mix(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        host::Mixer::instance().mix(out.data(), frames);
        return {out[out.size() - 2], out[out.size() - 1]};
    }

    ScratchDir dir;
    std::unique_ptr<DSoundManager> manager;
    uint32_t now = 5000;
    std::vector<std::string> messages;
    std::vector<int> exits;
};

TEST(EffectVolume, FollowsTheHundredthsOfDecibelCurve) {
    const std::pair<double, int> cases[] = {
        {1.0, 0},       {0.5, -605},   {0.25, -1138},  {0.05, -1956},
        {0.04, -10000}, {0.0, -10000}, {-1.0, -10000}, {2.0, 0},
    };
    for (auto [product, db] : cases) EXPECT_EQ(EffectVolumeDb100(product), db) << product;
    EXPECT_EQ(EffectVolumeDb100(std::nan("")), -10000);
}

TEST_F(SoundManagerTest, InstanceVolumeIsMasterTimesVolumeTimesBase) {
    LoadLevel(3, 1000, 8000);
    ASSERT_TRUE(manager->SetBaseVolume(3, 0.5));
    auto* instance = static_cast<DSoundInstance*>(manager->NewSoundInstance(3));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->BufferVolume(), -605);
    instance->SetVolume(0.1);  // 0.05
    EXPECT_EQ(instance->BufferVolume(), -1956);
    EXPECT_DOUBLE_EQ(instance->GetVolume(), 0.1);
    manager->SetVolume(0.8);  // 0.04: silent
    EXPECT_EQ(instance->BufferVolume(), -10000);
    manager->SetVolume(1.0);
    instance->SetVolume(1.0);
    instance->SetBaseVolume(1.0);
    EXPECT_EQ(instance->BufferVolume(), 0);
    // Base values count for instances made afterwards only.
    manager->SetBaseVolume(3, 0.25);
    EXPECT_EQ(instance->BufferVolume(), 0);
    EXPECT_EQ(static_cast<DSoundInstance*>(manager->NewSoundInstance(3))->BufferVolume(), -1138);
    EXPECT_FALSE(manager->SetBaseVolume(256, 1.0));
    EXPECT_FALSE(manager->SetBasePan(-1, 0));
}

TEST_F(SoundManagerTest, TheMixerPlaysAtTheInstanceGainAndPan) {
    LoadLevel(0, 4000, 10000);
    SoundInstance* instance = manager->NewSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    instance->SetVolume(0.5);
    ASSERT_TRUE(instance->Play(false, true));
    auto [left, right] = Mix(256);
    const double expected = 10000 * std::pow(10.0, -605 / 2000.0);
    EXPECT_NEAR(left, expected, 2);
    EXPECT_NEAR(right, expected, 2);
    // Pan 3000 to the right: the left side drops by 30 dB.
    instance->SetPan(3000);
    std::tie(left, right) = Mix(256);
    EXPECT_NEAR(left, expected * std::pow(10.0, -3000 / 2000.0), 2);
    EXPECT_NEAR(right, expected, 2);
    // The program's master volume scales everything, in 1/65535 steps.
    manager->SetMasterVolume(0.5);
    EXPECT_DOUBLE_EQ(manager->GetMasterVolume(), 32767 / 65535.0);
    std::tie(left, right) = Mix(256);
    EXPECT_NEAR(right, expected * 32767 / 65535.0, 2);
    manager->SetMasterVolume(1.0);
    EXPECT_DOUBLE_EQ(manager->GetMasterVolume(), 1.0);
}

TEST_F(SoundManagerTest, PanAddsTheBasePanWithinTheDeviceRange) {
    LoadLevel(1, 100, 1);
    manager->SetBasePan(1, -2000);
    auto* instance = static_cast<DSoundInstance*>(manager->NewSoundInstance(1));
    EXPECT_EQ(instance->BufferPan(), -2000);
    instance->SetPan(500);
    EXPECT_EQ(instance->BufferPan(), -1500);
    instance->SetPan(-9000);  // -11000: refused, the last pan stays
    EXPECT_EQ(instance->BufferPan(), -1500);
    instance->SetBasePan(1000);
    EXPECT_EQ(instance->BufferPan(), -8000);
}

TEST_F(SoundManagerTest, PitchStepsAreSemitonesWithinLimits) {
    LoadLevel(2, 100, 1, 22050);
    auto* instance = static_cast<DSoundInstance*>(manager->NewSoundInstance(2));
    EXPECT_EQ(instance->NaturalFrequency(), 22050);
    const std::pair<double, int> cases[] = {{12, 44100}, {-12, 11025},  {1, 23361},
                                            {0, 22050},  {100, 100000}, {-100, 100}};
    for (auto [steps, hz] : cases) {
        instance->ShiftPitch(steps);
        EXPECT_NEAR(instance->BufferFrequency(), hz, 1) << steps;
    }
}

TEST_F(SoundManagerTest, ThirtyTwoChannelsAndTheRestDropped) {
    LoadLevel(4, 2000, 100);
    std::vector<SoundInstance*> got;
    for (int i = 0; i < 40; ++i) {
        SoundInstance* instance = manager->NewSoundInstance(4);
        if (instance) {
            EXPECT_TRUE(instance->Play(false, true));
            got.push_back(instance);
        }
    }
    EXPECT_EQ(got.size(), 32u);
    EXPECT_EQ(host::Mixer::instance().voice_count(), 32u);
    EXPECT_EQ(manager->NewSoundInstance(4), nullptr);
    // Once they have ended the first usable channel is taken again at once.
    Mix(4096);
    EXPECT_FALSE(got[0]->IsPlaying());
    SoundInstance* again = manager->NewSoundInstance(4);
    EXPECT_EQ(again, manager->GetChannel(0));
    EXPECT_EQ(manager->NewSoundInstance(99), nullptr) << "nothing loaded under 99";
    EXPECT_EQ(manager->NewSoundInstance(256), nullptr);
}

TEST_F(SoundManagerTest, CleanUpSweepsReleasedInstancesOncePerSecond) {
    LoadLevel(5, 2000, 100);
    manager->NewSoundInstance(5);  // a sweep happens at the first request (time 5000)
    for (int i = 1; i < 32; ++i) manager->NewSoundInstance(5)->Play(false, true);
    manager->GetChannel(0)->Play(true, false);  // looping, kept
    Mix(4096);
    auto live = [&] {
        int n = 0;
        for (int i = 0; i < 32; ++i) n += manager->GetChannel(i) != nullptr;
        return n;
    };
    // Within the second: only the channel handed out is reclaimed.
    now += 1000;
    ASSERT_NE(manager->NewSoundInstance(5), nullptr);
    EXPECT_EQ(live(), 32);
    EXPECT_TRUE(manager->GetChannel(0)->IsPlaying());
    // After more than a second every finished instance goes in one sweep.
    now += 1;
    ASSERT_NE(manager->NewSoundInstance(5), nullptr);
    EXPECT_EQ(live(), 3);  // the looping one, the one of the last call and the one before
}

TEST_F(SoundManagerTest, StopAndReleaseRules) {
    LoadLevel(6, 200000, 100);
    SoundInstance* a = manager->NewSoundInstance(6);
    EXPECT_FALSE(a->IsPlaying()) << "never played";
    EXPECT_FALSE(a->IsReleased()) << "not played yet: kept";
    a->Play(false, true);
    EXPECT_TRUE(a->IsPlaying());
    a->Stop();  // a plain stop forgets the auto-release: the caller keeps the instance
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->IsReleased());
    a->Play(false, true);
    SoundInstance* b = manager->NewSoundInstance(6);
    b->Play(true, false);
    manager->StopAllSounds();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_TRUE(a->IsReleased()) << "auto-release survives StopAllSounds";
    EXPECT_FALSE(b->IsReleased());
    EXPECT_EQ(host::Mixer::instance().voice_count(), 0u);
    manager->ReleaseAllInstances();
    EXPECT_EQ(manager->GetChannel(0), nullptr);
}

TEST_F(SoundManagerTest, LoadTriesCacheWavOggAuInOrderAndCachesDecodedSounds) {
    const std::string base = dir / "boom";
    const std::string cache = dir / "cached_boom.wav";
    EXPECT_FALSE(manager->LoadSound(7, base)) << "no file at all";

    WriteBytes(base + ".au", MakeSunAudio(Bytes(400, 0x10), 1, 8000));
    ASSERT_TRUE(manager->LoadSound(7, base));
    EXPECT_EQ(manager->GetSound(7)->format.rate, 8000);
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_EQ(ReadBytes(cache),
              BuildCacheFile(*manager->GetSound(7), base + ".au", FileTimeOf(base + ".au")));

    // An Ogg file wins over the Sun-audio one and replaces the cache once the old one is stale.
    WriteBytes(base + ".ogg", EncodeOgg(3000, 1, 22050, 3));
    SetFileTime(base + ".au", 1600000000);
    ASSERT_TRUE(manager->LoadSound(7, base));
    EXPECT_EQ(manager->GetSound(7)->format.rate, 22050);
    const Bytes oggCache = ReadBytes(cache);
    EXPECT_EQ(oggCache,
              BuildCacheFile(*manager->GetSound(7), base + ".ogg", FileTimeOf(base + ".ogg")));

    // A stale cache and a source that no longer decodes: the load fails.
    fs::remove(base + ".au");
    const Bytes oggBytes = ReadBytes(base + ".ogg");
    WriteBytes(base + ".ogg", Bytes{'x'});  // unreadable source, same name
    SetFileTime(base + ".ogg", 1500000000);
    EXPECT_FALSE(manager->LoadSound(7, base)) << "stale cache, broken source";
    EXPECT_EQ(manager->GetSound(7), nullptr) << "a failed load leaves the slot empty";

    // The cache is read while its source time matches, without decoding the source.
    WriteBytes(cache, oggCache);
    WriteBytes(base + ".ogg", oggBytes);
    const uint64_t stamp = FileTimeOf(base + ".ogg");
    Bytes patched = oggCache;
    const size_t at = 46 + (base + ".ogg").size();
    for (int i = 0; i < 8; ++i) patched[at + i] = static_cast<uint8_t>(stamp >> (8 * i));
    // Its samples differ from what the source decodes to, so its use shows.
    patched[patched.size() - 1] ^= 0x5A;
    WriteBytes(cache, patched);
    ASSERT_TRUE(manager->LoadSound(7, base));
    EXPECT_EQ(manager->GetSound(7)->bytes.back(), patched.back());

    // A plain WAV beside is used before the Ogg (after the cache).
    fs::remove(cache);
    WriteBytes(base + ".wav", MakeWav(RampSamples(10, 1), 1, 11025));
    ASSERT_TRUE(manager->LoadSound(7, base));
    EXPECT_EQ(manager->GetSound(7)->format.rate, 11025);
    EXPECT_FALSE(fs::exists(cache)) << "a WAV source is not cached";
}

TEST_F(SoundManagerTest, AnUnwritableCacheIsSkipped) {
    const std::string base = dir / "zap";
    WriteBytes(base + ".au", MakeSunAudio(Bytes(64, 0x20), 2, 8000));
    fs::create_directory(dir / "cached_zap.wav");  // in the way of the cache file
    EXPECT_TRUE(manager->LoadSound(8, base));
    EXPECT_TRUE(fs::is_directory(dir / "cached_zap.wav"));
    EXPECT_EQ(manager->GetSound(8)->format.bits, 8);
}

TEST_F(SoundManagerTest, APathWithoutFolderUsesTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    WriteBytes("hop.au", MakeSunAudio(Bytes(64, 0x30), 1, 8000));
    const bool loaded = manager->LoadSound(9, "hop");
    const bool cached = fs::exists("cached_hop.wav");
    fs::current_path(before);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(cached);
    // Backslash folders as the manifest writes them.
    fs::create_directory(dir / "sfx");
    WriteBytes(dir / "sfx/hit.au", MakeSunAudio(Bytes(64, 0x30), 1, 8000));
    EXPECT_TRUE(manager->LoadSound(10, (dir.path() / "sfx").string() + "\\hit"));
    EXPECT_TRUE(fs::exists(dir / "sfx/cached_hit.wav"));
}

TEST_F(SoundManagerTest, IdsAbove255AreRefusedAndUnloadEmptiesTheSlot) {
    LoadLevel(255, 10, 1);
    EXPECT_NE(manager->GetSound(255), nullptr);
    EXPECT_FALSE(manager->LoadSound(256, dir / "s255"));
    EXPECT_FALSE(manager->LoadSound(-1, dir / "s255"));
    manager->UnloadSound(255);
    EXPECT_EQ(manager->GetSound(255), nullptr);
    EXPECT_EQ(manager->NewSoundInstance(255), nullptr);
    LoadLevel(0, 10, 1);
    manager->UnloadAllSounds();
    EXPECT_EQ(manager->GetSound(0), nullptr);
}

TEST_F(SoundManagerTest, WithoutAWindowLoadsSucceedAndNothingPlays) {
    manager.reset();
    DSoundManager silent(nullptr, false);
    EXPECT_FALSE(silent.Initialized());
    EXPECT_TRUE(silent.LoadSound(1, dir / "nothing-here"));
    EXPECT_EQ(silent.GetSound(1), nullptr);
    EXPECT_FALSE(silent.LoadSound(300, "x"));
    SoundInstance* instance = silent.NewSoundInstance(1);
    ASSERT_NE(instance, nullptr) << "an instance without a buffer";
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_EQ(AudioBinding::Users(), 0) << "no device was opened";
}

class FailingDuplicate : public DSoundManager {
  public:
    using DSoundManager::DSoundManager;
    DuplicateError error = DuplicateError::OutOfMemory;

  protected:
    DuplicateError DuplicateBuffer(SoundBuffer&, std::shared_ptr<const host::Pcm>&) override {
        return error;
    }
};

TEST_F(SoundManagerTest, ADuplicateFailureShowsHeyAndEnds) {
    FailingDuplicate failing(SomeWindow(), false);
    failing.tickCount = [] { return 0u; };
    failing.showMessage = manager->showMessage;
    failing.exitProgram = manager->exitProgram;
    WriteBytes(dir / "d.wav", MakeWav(RampSamples(10, 1)));
    ASSERT_TRUE(failing.LoadSound(0, dir / "d"));
    const std::pair<DSoundManager::DuplicateError, const char*> cases[] = {
        {DSoundManager::DuplicateError::OutOfMemory, "Hey: DSERR_OUTOFMEMORY"},
        {DSoundManager::DuplicateError::InvalidParam, "Hey: DSERR_INVALIDPARAM"},
        {DSoundManager::DuplicateError::Allocated, "Hey: DSERR_ALLOCATED"},
        {DSoundManager::DuplicateError::InvalidCall, "Hey: DSERR_INVALIDCALL"},
        {DSoundManager::DuplicateError::Uninitialized, "Hey: DSERR_UNINITIALIZED"},
    };
    for (auto [error, text] : cases) {
        messages.clear();
        exits.clear();
        failing.error = error;
        EXPECT_EQ(failing.NewSoundInstance(0), nullptr);
        EXPECT_EQ(messages, std::vector<std::string>{text});
        EXPECT_EQ(exits, std::vector<int>{0});
    }
    messages.clear();
    exits.clear();
    failing.error = DSoundManager::DuplicateError::Other;
    EXPECT_EQ(failing.NewSoundInstance(0), nullptr);
    EXPECT_TRUE(messages.empty()) << "other errors end without a message";
    EXPECT_EQ(exits, std::vector<int>{0});
}

}  // namespace
}  // namespace Vexa::Test
