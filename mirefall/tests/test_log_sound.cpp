// The log file's lines and the sound calls: missing files, sound off, modules and streams.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "Fixture.h"
#include "gl/fmod.h"
#include "host/audio.h"
#include "uLog.h"
#include "uSound.h"

namespace mirefall::test {
namespace {

const std::string kStamp = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)";

class LogTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        gl::SetProgramFolderForTest(dir.str());
        ProgramDir = dir.str() + "/";
        OpenLog();
    }
    void TearDown() override {
        CloseLog();
        gl::SetProgramFolderForTest("");
    }
    std::string Log() { return ReadFileText(dir.path() / "Log.txt"); }
    // Copies a file of the generated run folder into the scratch program folder.
    void CopyData(const std::string& rel) {
        const std::string run = RunDirPath().string();
        std::filesystem::create_directories((dir.path() / rel).parent_path());
        std::filesystem::copy_file(std::filesystem::path(run) / rel, dir.path() / rel,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    TempDir dir;
};

TEST_F(LogTest, LinesEndCrLfWithStampsWhereAsked) {
    WriteLog("Loading Texture x.jpg: ", false, true);
    WriteLog("OK", true, false);
    CloseLog();
    const std::string log = Log();
    const std::regex re("Opening Log at " + kStamp + "\r\n" + kStamp +
                        ": Loading Texture x\\.jpg: OK\r\nClosing Log at " + kStamp + "\r\n");
    EXPECT_TRUE(std::regex_match(log, re)) << log;
    OpenLog();  // created anew
    EXPECT_EQ(Log().find("Loading"), std::string::npos);
}

TEST_F(LogTest, MissingFilesAreLoggedEvenWithSoundOff) {
    for (uint8_t on : {1, 0}) {
        SoundOn = on;
        PlayMusicFile("none.mod");
        PlaySoundFile("none.wav");
    }
    // The full path once (the original put "data\music\" before it a second time).
    const std::string music =
        "Ошибка FMod: Файл [\"" + ProgramDir + "data\\music\\none.mod\"] не найден!\r\n";
    const std::string sound =
        "Ошибка FMod: File not found [\"" + ProgramDir + "data\\sound\\none.wav\"]\r\n";
    const std::string log = Log();
    size_t n = 0;
    for (size_t p = log.find(music); p != std::string::npos; p = log.find(music, p + 1)) ++n;
    EXPECT_EQ(n, 2u) << log;
    n = 0;
    for (size_t p = log.find(sound); p != std::string::npos; p = log.find(sound, p + 1)) ++n;
    EXPECT_EQ(n, 2u) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex(kStamp + ": Ошибка FMod: File not found")));
}

TEST_F(LogTest, AnEmptyOrUnreadableSongIsLogged) {
    std::filesystem::create_directories(dir.path() / "data/music");
    std::ofstream(dir.path() / "data/music/empty.mod");
    std::ofstream(dir.path() / "data/music/junk.mod") << "not a song at all";
    for (const char* name : {"empty.mod", "junk.mod"}) {
        SCOPED_TRACE(name);
        PlayMusicFile(name);
        StopMusicFile();
        const std::string line =
            "Ошибка FMod: Файл [\"" + ProgramDir + "data\\music\\" + name + "\"] не читается!\r\n";
        EXPECT_NE(Log().find(line), std::string::npos) << Log();
    }
}

TEST_F(LogTest, ALinkInPlaceOfTheLogIsReplacedNotFollowed) {
    CloseLog();
    const auto victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    std::filesystem::remove(dir.path() / "Log.txt");
    std::filesystem::create_symlink(victim, dir.path() / "Log.txt");
    OpenLog();
    WriteLog("line", true, false);
    CloseLog();
    EXPECT_EQ(ReadFileText(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "Log.txt"));
    EXPECT_NE(Log().find("line\r\n"), std::string::npos);
    OpenLog();
}

TEST_F(LogTest, MusicLoopsEffectsOverlapAndSoundOffSilences) {
    for (const char* f : {"data/music/2.mod", "data/music/EndGame.xm", "data/sound/Eath.wav",
                          "data/sound/Boom.mp3"})
        CopyData(f);
    InitSound();
    ASSERT_EQ(SoundOn, 1);
    // Counts are taken just before each call: an effect may end on its own at any time.
    auto playing = [] { return gl::FSOUND_GetChannelsPlaying(); };
    int c = playing();
    PlayMusicFile("2.mod");
    EXPECT_EQ(playing(), c + 1);
    c = playing();
    PlaySoundFile("Boom.mp3");
    PlaySoundFile("Boom.mp3");  // effects overlap
    EXPECT_EQ(playing(), c + 2);
    c = playing();
    StopSoundFile();  // only the most recent effect can be stopped
    EXPECT_EQ(playing(), c - 1);
    c = playing();
    StopMusicFile();
    EXPECT_EQ(playing(), c - 1);
    StopMusicFile();  // twice is harmless
    // A module given to the sound player plays as a song and can be stopped.
    std::filesystem::copy_file(dir.path() / "data/music/EndGame.xm",
                               dir.path() / "data/sound/song.xm");
    c = playing();
    PlaySoundFile("song.xm");
    EXPECT_EQ(playing(), c + 1);
    c = playing();
    StopSoundFile();
    EXPECT_EQ(playing(), c - 1);
    // A sampled file given to the music player streams (and loops until stopped).
    std::filesystem::copy_file(dir.path() / "data/sound/Eath.wav",
                               dir.path() / "data/music/Eath.wav");
    c = playing();
    PlayMusicFile("Eath.wav");
    EXPECT_EQ(playing(), c + 1);
    c = playing();
    StopMusicFile();
    EXPECT_EQ(playing(), c - 1);
    // Switching sound off in the settings stops the music at once; on again stays silent.
    PlayMusicFile("2.mod");
    Screen = ScreenSettings;
    MenuIndex = 0;
    Keys[kKeyEnter] = 1;
    c = playing();
    UpdateFrame();
    EXPECT_EQ(SoundOn, 0);
    EXPECT_EQ(playing(), c - 1);
    c = playing();
    PlayMusicFile("2.mod");
    EXPECT_EQ(playing(), c);
    Keys[kKeyEnter] = 1;
    UpdateFrame();
    EXPECT_EQ(SoundOn, 1);
    EXPECT_EQ(playing(), c);
    EXPECT_EQ(Log().find("Ошибка"), std::string::npos) << Log();
}

TEST_F(LogTest, NoSoundDeviceLogsAndRunsSilent) {
    CopyData("data/music/2.mod");
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    InitSound();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_EQ(SoundOn, 0);
    EXPECT_TRUE(std::regex_search(Log(), std::regex(kStamp + ": Ошибка инициализации звука!\r\n")))
        << Log();
    // Switched on again in the settings, the closed library still plays nothing.
    SoundOn = 1;
    const int c = gl::FSOUND_GetChannelsPlaying();
    PlayMusicFile("2.mod");
    PlaySoundFile("none.wav");
    EXPECT_EQ(gl::FSOUND_GetChannelsPlaying(), c);
    EXPECT_NE(Log().find("File not found"), std::string::npos);  // missing files are still logged
    InitSound();  // the device again, for the tests that follow in this process
    EXPECT_EQ(SoundOn, 1);
}

}  // namespace
}  // namespace mirefall::test

namespace mirefall::test {
namespace {

// The generated songs are tracker modules of one to three minutes, never clip, and have no
// silent gap anywhere, also where they loop back (two passes are decoded).
TEST(MusicData, SongsAreModulesOfRealLength) {
    const std::string run = RunDirPath().string();
    for (const char* name : {"2.mod", "Aryx.mod", "EndGame.xm"}) {
        const std::string s = ReadFileText(std::filesystem::path(run) / "data/music" / name);
        const std::vector<uint8_t> bytes(s.begin(), s.end());
        auto once = host::open_module(bytes, 0);
        ASSERT_TRUE(once) << name;
        const double seconds = double(once->length_frames()) / once->rate();
        EXPECT_GE(seconds, 60) << name;
        EXPECT_LE(seconds, 180) << name;
        auto twice = host::open_module(bytes, 1);
        ASSERT_TRUE(twice) << name;
        host::Pcm pcm;
        ASSERT_TRUE(host::decode_all(*twice, pcm)) << name;
        EXPECT_GT(pcm.frames(), once->length_frames() * 3 / 2) << name;  // it does loop
        int peak = 0;
        size_t quiet = 0, longestQuiet = 0;
        for (size_t f = 0; f < pcm.frames(); ++f) {
            int loud = 0;
            for (int c = 0; c < pcm.channels; ++c)
                loud = std::max(loud, std::abs(int(pcm.samples[f * pcm.channels + c])));
            peak = std::max(peak, loud);
            quiet = loud < 33 ? quiet + 1 : 0;  // below -60 dB
            longestQuiet = std::max(longestQuiet, quiet);
        }
        EXPECT_LT(peak, 32000) << name;
        EXPECT_LT(double(longestQuiet) / pcm.rate, 1.0) << name;
    }
    for (const char* name : {"Fall.wav", "Boom.mp3", "Eath.wav"}) {
        const std::string s = ReadFileText(std::filesystem::path(run) / "data/sound" / name);
        auto effect = host::open_any(std::vector<uint8_t>(s.begin(), s.end()));
        ASSERT_TRUE(effect) << name;
        host::Pcm pcm;
        ASSERT_TRUE(host::decode_all(*effect, pcm)) << name;
        EXPECT_GT(pcm.frames(), size_t(pcm.rate) / 5) << name;
        EXPECT_LT(pcm.frames(), size_t(pcm.rate) * 4) << name;
    }
}

}  // namespace
}  // namespace mirefall::test
