// The whole program run headless: the missing-resource stop, a win of each level, demo replay and
// the screens against their reference pictures.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

// A run with its own settings and lock folders; `settings` is the text of the settings file.
scenario::RunOptions Varkon(const std::string& script, uint64_t ticks, uint32_t seed,
                            const std::string& settings = "") {
    scenario::RunOptions o;
    o.game = "varkon";
    o.script = script;
    o.ticks = ticks;
    o.seed = seed;
    o.work_dir = scenario::temp_dir("varkon");
    const fs::path config = o.work_dir / "config";
    fs::create_directories(config / "varkon");
    if (!settings.empty()) {
        std::ofstream(config / "varkon" / "settings.reg")
            << "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Varkon 2.1]\n"
            << settings;
    }
    o.env = {{"XDG_CONFIG_HOME", config.string()}, {"XDG_RUNTIME_DIR", o.work_dir.string()}};
    return o;
}

std::string Keys(std::initializer_list<std::pair<int, const char*>> presses) {
    std::string s;
    for (auto [tick, key] : presses)
        s += std::to_string(tick) + " key down " + key + "\n" + std::to_string(tick + 1) +
             " key up " + key + "\n";
    return s;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const char* kUnlocked2 = "\"Level2\"=dword:00000001\n";
const char* kUnlockedBoth = "\"Level2\"=dword:00000001\n\"Level3\"=dword:00000001\n";

TEST(VarkonScenario, AMissingGeneralSoundStopsBeforeTheMenu) {
    scenario::RunFolder folder;
    std::string manifest = Slurp(folder / "properties/resources.xml");
    manifest = std::regex_replace(manifest, std::regex(".*SOUND_VK2_pond.*\n"), "");
    folder.write("properties/resources.xml", manifest);
    auto o = Varkon("", 100, 1);
    o.run_dir = folder.path();
    const auto r = scenario::run_game(o);
    EXPECT_EQ(r.exit_code, 1) << r.describe();  // a failed start
    EXPECT_NE(r.stderr_text.find("Sound resource not found: SOUND_VK2_pond"), std::string::npos)
        << r.stderr_text;
    EXPECT_TRUE(r.state.is_null() || !r.state.contains("State")) << r.state.dump();
}

TEST(VarkonScenario, LevelOneIsWonAndUnlocksLevelTwo) {
    // PLAY, LEVEL1, then walk right dropping the special weapon and jumping all the way.
    const std::string script = Keys({{10, "RETURN"}, {20, "RETURN"}}) +
                               "30 key down RIGHT\n30 key down C\n30 key down UP\n";
    const auto r = scenario::run_game(Varkon(script, 6000, 7));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "levelSelect") << r.state.dump();
    EXPECT_EQ(r.state["Level"], 0);
    EXPECT_TRUE(r.state["Level2Unlocked"].get<bool>());
    EXPECT_FALSE(r.state["Level3Unlocked"].get<bool>());
    EXPECT_EQ(r.state["ActorCount"], 0);
    EXPECT_NE(Slurp(r.work_dir / "config/arcade-quintet/varkon/settings.reg")
                  .find("\"Level2\"=dword:00000001"),
              std::string::npos);
}

TEST(VarkonScenario, LevelTwoIsWonAndUnlocksLevelThree) {
    // Push against the launcher bombing it, then jump on over the gaps.
    const std::string script = Keys({{10, "RETURN"}, {20, "DOWN"}, {30, "RETURN"}}) +
                               "40 key down RIGHT\n40 key down C\n810 key down UP\n";
    const auto r = scenario::run_game(Varkon(script, 3000, 1, kUnlocked2));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "levelSelect") << r.state.dump();
    EXPECT_TRUE(r.state["Level3Unlocked"].get<bool>());
}

TEST(VarkonScenario, TheBossIsBeatenForTheWinMessage) {
    const std::string script =
        Keys({{10, "RETURN"}, {20, "DOWN"}, {30, "DOWN"}, {40, "RETURN"}}) + "50 key down C\n";
    const auto r = scenario::run_game(Varkon(script, 6000, 6, kUnlockedBoth));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "playing") << r.state.dump();
    EXPECT_EQ(r.state["Level"], 3);
    EXPECT_EQ(r.state["Message"], 2);
    EXPECT_FALSE(r.state.contains("Boss"));  // removed once dead
}

TEST(VarkonScenario, ARecordedDemoReplaysToTheSameState) {
    const std::string script = Keys({{10, "RETURN"}, {20, "RETURN"}}) +
                               "30 key down RIGHT\n30 key down Z\n400 key up Z\n400 key down UP\n";
    auto rec = Varkon(script, 1200, 3);
    const fs::path demo = rec.work_dir / "level1.dmo";
    rec.args = {"-record", "-demofile=" + demo.string()};
    const auto a = scenario::run_game(rec);
    ASSERT_EQ(a.exit_code, 0) << a.describe();
    ASSERT_TRUE(fs::exists(demo));
    auto play = Varkon("", 1200, 99);  // the demo's own seed wins over this one
    play.args = {"-play", "-demofile=" + demo.string()};
    const auto b = scenario::run_game(play);
    ASSERT_EQ(b.exit_code, 0) << b.describe();
    ASSERT_EQ(a.state["State"], "playing");
    for (const char* key : {"State", "Level", "Hero", "Actors", "ShotCount", "SpriteCount",
                            "EleSpawnCountdown", "GameTicks"})
        EXPECT_EQ(a.state[key], b.state[key]) << key;
}

TEST(VarkonScenario, ARecordingThatCannotBeWrittenFailsTheRun) {
    auto o = Varkon("", 50, 1);
    const fs::path demo = o.work_dir / "no such folder" / "run.dmo";
    o.args = {"-record", "-demofile=" + demo.string()};
    const auto r = scenario::run_game(o);
    EXPECT_EQ(r.exit_code, 1) << r.describe();
    EXPECT_NE(r.stderr_text.find("The demo could not be written to " + demo.string()),
              std::string::npos)
        << r.describe();
}

// The close event and every clean-exit signal end the run as the close button does: settings
// saved (InProgress cleared), the recording written, exit 0.
TEST(VarkonScenario, ACloseOrACloseSignalSavesTheSettingsAndTheRecording) {
    const std::string running = "\"InProgress\"=dword:00000001";
    const std::string ended = "\"InProgress\"=dword:00000000";
    {
        auto o = Varkon("20 close\n", 2000, 1);
        const fs::path demo = o.work_dir / "closed.dmo";
        o.args = {"-record", "-demofile=" + demo.string()};
        const auto r = scenario::run_game(o);
        EXPECT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_EQ(r.state["Ticks"], 20) << r.describe();
        EXPECT_NE(Slurp(o.work_dir / "config/arcade-quintet/varkon/settings.reg").find(ended),
                  std::string::npos);
        EXPECT_TRUE(fs::exists(demo));
    }
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const fs::path work = scenario::temp_dir("varkon-signal");
        const fs::path settings = work / "config/arcade-quintet/varkon/settings.reg",
                       demo = work / "run.dmo";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("QUINTET_", 0) != 0) env.emplace_back(*e);
        const std::vector<std::string> extra = {"QUINTET_HEADLESS=1",
                                                "QUINTET_FAST=1",
                                                "SDL_VIDEODRIVER=offscreen",
                                                "SDL_AUDIODRIVER=dummy",
                                                "XDG_CONFIG_HOME=" + (work / "config").string(),
                                                "XDG_RUNTIME_DIR=" + work.string()};
        for (const std::string& v : extra) env.push_back(v);
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string exe = (scenario::run_dir() / "varkon").string();
        std::string a1 = "-record", a2 = "-demofile=" + demo.string();
        char* argv[] = {const_cast<char*>(exe.c_str()), a1.data(), a2.data(), nullptr};
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults, none;
        sigemptyset(&defaults);
        for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, s);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, (work / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, &attr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        // Running once its start-up mark is in the settings.
        for (int i = 0; i < 1000 && Slurp(settings).find(running) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1000 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "still running after the signal";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n"
                                                                   << Slurp(work / "stderr.txt");
        EXPECT_NE(Slurp(settings).find(ended), std::string::npos);
        EXPECT_TRUE(fs::exists(demo));
    }
}

TEST(VarkonScenario, HelpNamesTheGamesSwitchesAndWhereDemosGo) {
    auto o = Varkon("", 1, 1);
    o.args = {"--help"};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    for (const char* text :
         {"-record", "-play ", "-recnum=N", "-playnum=N", "-demofile=NAME", "-screensaver",
          "varkon.dmo", "varkon<n>.dmo", "the folder the game is started from"})
        EXPECT_NE(r.stdout_text.find(text), std::string::npos) << text << "\n" << r.stdout_text;
}

TEST(VarkonScenario, NumberedDemosAreRecordedAndPlayedWhereTheGameIsStarted) {
    const std::string script = Keys({{10, "RETURN"}, {20, "RETURN"}}) + "30 key down RIGHT\n";
    auto rec = Varkon(script, 200, 5);
    rec.cwd = rec.work_dir;
    rec.args = {"-recnum=3"};
    const auto a = scenario::run_game(rec);
    ASSERT_EQ(a.exit_code, 0) << a.describe();
    ASSERT_TRUE(fs::exists(rec.work_dir / "varkon1.dmo"));
    auto play = Varkon("", 200, 99);
    play.cwd = rec.work_dir;
    play.args = {"-playnum=1"};
    const auto b = scenario::run_game(play);
    ASSERT_EQ(b.exit_code, 0) << b.describe();
    EXPECT_EQ(b.state["PlayingBack"], true);
    EXPECT_EQ(a.state["Hero"], b.state["Hero"]);
    EXPECT_EQ(a.state["GameTicks"], b.state["GameTicks"]);
}

TEST(VarkonScenario, StartsInTheMenuWithItsSongsAndNoPointer) {
    const auto menu = scenario::run_game(Varkon("", 50, 1));
    ASSERT_EQ(menu.exit_code, 0) << menu.describe();
    EXPECT_EQ(menu.state["State"], "mainMenu");
    EXPECT_EQ(menu.state["CursorKind"], 5);
    EXPECT_EQ(menu.state["SongsLoaded"], 5);
}

TEST(VarkonScenario, OptionsSetTheVolumesAndFullScreen) {
    // OPTIONS, up to MUSIC: two steps down; SOUND: one up; FULLSCREEN: Enter.
    const std::string script = Keys({{10, "DOWN"},
                                     {20, "RETURN"},
                                     {30, "UP"},
                                     {40, "UP"},
                                     {50, "UP"},
                                     {60, "LEFT"},
                                     {70, "LEFT"},
                                     {80, "DOWN"},
                                     {90, "RIGHT"},
                                     {100, "DOWN"},
                                     {110, "RETURN"}});
    const auto r = scenario::run_game(Varkon(script, 200, 1));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "options") << r.state.dump();
    EXPECT_EQ(r.state["OptionsItem"], 2);
    EXPECT_NEAR(r.state["MusicVolume"].get<double>(), 0.8, 1e-9);
    EXPECT_NEAR(r.state["SfxVolume"].get<double>(), 0.875, 1e-9);
    EXPECT_FALSE(r.state["Windowed"].get<bool>());
}

struct Screen {
    const char* name;
    std::string script;
    uint64_t tick;
    uint32_t seed;
    const char* settings;
};

TEST(VarkonScenario, ScreensMatchTheirReferences) {
    const Screen screens[] = {
        {"main_menu", "", 30, 1, ""},
        {"options", Keys({{10, "DOWN"}, {20, "RETURN"}, {30, "UP"}}), 60, 1, ""},
        {"level_select", Keys({{10, "RETURN"}, {20, "DOWN"}}), 60, 1, kUnlocked2},
        {"level1", Keys({{10, "RETURN"}, {20, "RETURN"}}) + "30 key down RIGHT\n", 180, 2, ""},
        {"level2",
         Keys({{10, "RETURN"}, {20, "DOWN"}, {30, "RETURN"}}) +
             "40 key down RIGHT\n40 key down C\n",
         250, 1, kUnlocked2},
        {"boss_fight",
         Keys({{10, "RETURN"}, {20, "DOWN"}, {30, "DOWN"}, {40, "RETURN"}}) + "50 key down C\n",
         560, 6, kUnlockedBoth},
        {"pause", Keys({{10, "RETURN"}, {20, "RETURN"}, {100, "ESCAPE"}}), 130, 1, ""},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        // One picture a run: each screen is its own short run.
        auto o = Varkon(s.script, s.tick + 3, s.seed, s.settings);
        o.shots = {{s.tick, std::string(s.name) + ".png"}};
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_TRUE(scenario::matches_reference(
            r.shots[0], scenario::source_path("varkon/tests/ref/" + std::string(s.name) + ".png")));
    }
}

}  // namespace
