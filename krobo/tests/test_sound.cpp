// The sound wrapper: its messages, sharing one sample, missing files, the inert system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "SquallSound.h"
#include "pack/Files.h"
#include "pack/Squall.h"

namespace {

// The names the game passes: relative to its folder and in lower case, whatever the folder's
// own path holds (the wrapper compares names as it stores them, in lower case).
std::string Wav(const std::string& name) {
    return "data\\sounds\\" + name;
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        std::error_code ec;
        before_ = std::filesystem::current_path(ec);
        const char* r = std::getenv("QUINTET_RUN_DIR");
        pack::SetCurrentDir(r ? r : "");
    }
    void TearDown() override { pack::SetCurrentDir(before_.string()); }

  private:
    std::filesystem::path before_;
};

}  // namespace

TEST_F(Sound, MessagesAndSharing) {
    std::vector<std::string> log;
    auto sys = TSoundSystem::Create([&](const std::string& m) { log.push_back(m); });
    ASSERT_NE(sys, nullptr);
    EXPECT_FLOAT_EQ(sys->RolloffFactor, 0.003f);
    EXPECT_FLOAT_EQ(sys->DistanceFactor, 0.032f);
    const std::string pickup = Wav("pickup.wav");
    TSound* a = sys->LoadSound(pickup, 1, 7);
    ASSERT_TRUE(a->Loaded) << (log.empty() ? "" : log.back());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Sound loaded: " + pickup);
    EXPECT_EQ(a->Tag, 7);
    EXPECT_EQ(a->Volume, 80);
    // The same lower-case name and kind shares the sample without a message.
    TSound* b = sys->LoadSound(pickup, 1, 0);
    EXPECT_TRUE(b->Loaded);
    EXPECT_EQ(b->SampleID, a->SampleID);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(sys->FindSound(pickup), b);
    // Another kind, or a spelling with capitals, loads a second sample.
    TSound* c = sys->LoadSound(Wav("Pickup.wav"), 1, 0);
    EXPECT_NE(c->SampleID, a->SampleID);
    EXPECT_EQ(log.back(), "Sound loaded: " + Wav("Pickup.wav"));
    EXPECT_EQ(c->FileName, Wav("pickup.wav"));
    const int channel = a->Play(0);
    EXPECT_GT(channel, 0);
    EXPECT_EQ(a->ChannelID, channel);
    // A missing file: the message quotes it; nothing is loaded.
    TSound* d = sys->LoadSound("no\\such.wav", 1, 0);
    EXPECT_FALSE(d->Loaded);
    EXPECT_EQ(log.back(), "Sound not loaded: File \"no\\such.wav\" doesnt exists");
    // Streamed and 3-D kinds play too; an unknown kind plays nothing.
    TSound* s = sys->LoadSound(Wav("ow.wav"), 2, 0);
    EXPECT_GT(s->Play(0), 0);
    TSound* t = sys->LoadSound(Wav("ow.wav"), 0, 0);
    EXPECT_GT(t->PlayAt({10, 0, 0}, {}, 0), 0);
    t->Kind = 9;
    t->ChannelID = 0;
    EXPECT_EQ(t->Play(0), 0);
    log.clear();
    sys.reset();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Sound unloaded: " + pickup);  // the first sound goes last
}

TEST_F(Sound, ReloadingUnloadsFirst) {
    std::vector<std::string> log;
    auto sys = TSoundSystem::Create([&](const std::string& m) { log.push_back(m); });
    TSound* a = sys->LoadSound(Wav("ow.wav"), 1, 0);
    a->LoadFromFile(Wav("pickup.wav"), 1, 0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Sound unloaded: " + Wav("ow.wav"));
    delete a;
    EXPECT_TRUE(sys->Sounds.empty());
}

TEST_F(Sound, NoDeviceLeavesNoSystem) {
    std::vector<std::string> log;
    SQUALL_TestFailInit(true);
    auto sys = TSoundSystem::Create([&](const std::string& m) { log.push_back(m); });
    SQUALL_TestFailInit(false);
    EXPECT_EQ(sys, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "TSoundSystem: Unable init sound system. ErrorCode: -1");
    EXPECT_LT(SQUALL_Sample_PlayEx(1, 0, 0, 1, 128, 80, 0, 50), 0);
}

TEST_F(Sound, RejectedListenerFactorIsReadBack) {
    std::vector<std::string> log;
    auto sys = TSoundSystem::Create([&](const std::string& m) { log.push_back(m); });
    sys->SetListener(-1.0f, 0.5f, 2.0f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "TSoundSystem: Unable to set RolloffFactor. ErrorCode: -3");
    EXPECT_FLOAT_EQ(sys->RolloffFactor, 0.003f);
    EXPECT_FLOAT_EQ(sys->DistanceFactor, 0.5f);
}
