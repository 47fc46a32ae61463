// The example program run headless: keys, mouse and Alt+Enter through the input script, the
// state it ends in, the settings file it leaves, demo recording and replay, and a second start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "host/files.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

const char* const kScript =
    "5 key down RIGHT\n"
    "6 key up RIGHT\n"
    "10 mouse move 100 120\n"
    "11 mouse down left\n"
    "12 mouse up left\n"
    "20 char a\n"
    "21 char b\n"
    "30 key down LMENU\n"
    "31 key down RETURN\n"
    "32 key up RETURN\n"
    "33 key up LMENU\n"
    "40 key down C\n"
    "41 key up C\n"
    "50 key down M\n"
    "51 key up M\n"
    "60 wheel -1\n"
    "70 focus lost\n"
    "80 focus gained\n";

struct Folders {
    fs::path root = scenario::temp_dir("vexa_example");
    fs::path config = root / "config";
    fs::path settings = config / "arcade-quintet" / "vexa-example" / "settings.reg";
};

scenario::RunOptions Options(const Folders& f, uint64_t ticks) {
    scenario::RunOptions o;
    o.game = "vexa_example";
    o.ticks = ticks;
    o.env = {{"XDG_CONFIG_HOME", f.config.string()}, {"XDG_RUNTIME_DIR", f.root.string()}};
    return o;
}

TEST(ExampleScenario, SettingsFollowTheCommonFolderRule) {
    // A relative config folder is ignored (never a folder inside the run or start folder).
    Folders f;
    scenario::RunOptions o = Options(f, 5);
    o.env.emplace_back("XDG_CONFIG_HOME", "relcfg");  // the later value wins
    o.env.emplace_back("HOME", (f.root / "home").string());
    o.cwd = f.root;
    const scenario::RunResult r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_TRUE(fs::exists(f.root / "home/.config/arcade-quintet/vexa-example/settings.reg"));
    EXPECT_FALSE(fs::exists(f.root / "relcfg"));
    EXPECT_FALSE(fs::exists(scenario::run_dir() / "vexa_example" / "relcfg"));

    // A file at the old place is carried over once and left as it is.
    Folders g;
    const fs::path old = g.config / "vexa-example" / "settings.reg";
    fs::create_directories(old.parent_path());
    const std::string saved =
        "Windows Registry Editor Version 5.00\n\n[SOFTWARE\\Vexa Example]\n"
        "\"MusicVolume\"=dword:00000028\n";
    std::ofstream(old, std::ios::binary) << saved;
    const scenario::RunResult carried = scenario::run_game(Options(g, 5));
    ASSERT_EQ(carried.exit_code, 0) << carried.describe();
    EXPECT_EQ(carried.state["MusicVolume"], 0.4);
    EXPECT_EQ(host::read_text(old).value_or(""), saved);
    EXPECT_NE(host::read_text(g.settings).value_or("").find("\"MusicVolume\"=dword:00000028"),
              std::string::npos);
}

TEST(ExampleScenario, ScriptedRunEndsInTheExpectedStateAndSettings) {
    Folders f;
    scenario::RunOptions o = Options(f, 100);
    o.script = kScript;
    o.shots = {{99, "end.png"}};
    const scenario::RunResult r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    const nlohmann::json& s = r.state;
    ASSERT_TRUE(s.is_object()) << r.describe();
    EXPECT_EQ(s["Ticks"], 100);
    EXPECT_GT(s["Draws"].get<int>(), 50);
    EXPECT_EQ(s["Windowed"], false);  // Alt+Enter
    EXPECT_EQ(s["Is3D"], false);
    EXPECT_EQ(s["Muted"], true);  // the M key
    EXPECT_EQ(s["MusicVolume"], 0.85);
    EXPECT_EQ(s["SfxVolume"], 0.85);
    EXPECT_EQ(s["Focus"], true);
    EXPECT_EQ(s["CursorKind"], 1);  // the C key
    EXPECT_EQ(s["Clicks"], 1);
    EXPECT_EQ(s["BadgeX"], 76);
    EXPECT_EQ(s["BadgeY"], 96);
    EXPECT_EQ(s["Typed"], "ab");
    EXPECT_EQ(s["Wheel"], -1);
    EXPECT_EQ(s["LastKey"], 'M');
    ASSERT_EQ(r.shots.size(), 1u);
    EXPECT_TRUE(fs::exists(r.shots[0]));

    const std::optional<std::string> text = host::read_text(f.settings);
    ASSERT_TRUE(text) << f.settings;
    for (const char* line : {"[SOFTWARE\\Vexa Example]", "\"MusicVolume\"=dword:00000055",
                             "\"SfxVolume\"=dword:00000055", "\"Muted\"=dword:00000001",
                             "\"ScreenMode\"=dword:00000001", "\"InProgress\"=dword:00000000"})
        EXPECT_NE(text->find(line), std::string::npos) << line << "\n" << *text;

    // The next start reads them back: full screen and muted from the beginning.
    const scenario::RunResult again = scenario::run_game(Options(f, 5));
    ASSERT_EQ(again.exit_code, 0) << again.describe();
    EXPECT_EQ(again.state["Windowed"], false);
    EXPECT_EQ(again.state["Muted"], true);
}

TEST(ExampleScenario, RecordedRunReplaysToTheSameState) {
    Folders f;
    const std::string demo = (f.root / "run.dmo").string();
    scenario::RunOptions rec = Options(f, 120);
    rec.script = kScript;
    rec.seed = 1234;
    rec.args = {"-record", "-demofile=" + demo};
    const scenario::RunResult recorded = scenario::run_game(rec);
    ASSERT_EQ(recorded.exit_code, 0) << recorded.describe();
    ASSERT_TRUE(fs::exists(demo));
    const std::string settingsAfterRecording = *host::read_text(f.settings);

    scenario::RunOptions play = Options(f, 120);
    play.args = {"-play", "-demofile=" + demo};
    const scenario::RunResult replayed = scenario::run_game(play);
    ASSERT_EQ(replayed.exit_code, 0) << replayed.describe();
    nlohmann::json a = recorded.state, b = replayed.state;
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_EQ(b["PlayingBack"], true);
    EXPECT_EQ(b["Windowed"], true);  // playback always runs in a window
    for (const char* k : {"PlayingBack", "Recording", "Windowed"}) {
        a.erase(k);
        b.erase(k);
    }
    EXPECT_EQ(a, b) << "recorded " << a.dump() << "\nreplayed " << b.dump();
    EXPECT_NE(a["LastRandom"], -1);
    // Playback writes no settings.
    EXPECT_EQ(*host::read_text(f.settings), settingsAfterRecording);
}

// A long input script drawn from a seed: keys held and let go, typed characters, short and long
// mouse moves (also outside the window, to negative places and back), clicks and double clicks of
// every button, the wheel, focus lost and regained (also within one tick), a setting written and
// read back (the B key), and Alt+Enter.
std::string RandomScript(uint32_t seed, uint64_t ticks) {
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    const char* const keys[] = {"LEFT", "RIGHT", "UP",    "DOWN",  "A",       "B",
                                "C",    "M",     "SPACE", "SHIFT", "CONTROL", "Z"};
    const char* const buttons[] = {"left", "left", "right", "middle"};
    const uint64_t gaps[] = {0, 0, 1, 1, 2, 3, 5, 8, 17, 40};
    std::set<std::string> held;
    std::string out;
    int mx = 100, my = 100;
    auto line = [&](uint64_t t, const std::string& event) {
        out += std::to_string(t) + " " + event + "\n";
    };
    for (uint64_t t = 3; t + 5 < ticks; t += gaps[pick(10)]) {
        const uint32_t k = pick(100);
        if (k < 30) {
            const std::string key = keys[pick(12)];
            if (held.erase(key)) {
                line(t, "key up " + key);
            } else {
                line(t, "key down " + key);
                held.insert(key);
            }
        } else if (k < 40) {
            line(t, std::string("char ") + "abcxyz123"[pick(9)]);
        } else if (k < 60) {
            if (pick(2)) {
                mx += int(pick(81)) - 40;
                my += int(pick(81)) - 40;
            } else {
                mx = int(pick(761)) - 60;
                my = int(pick(601)) - 60;
            }
            line(t, "mouse move " + std::to_string(mx) + " " + std::to_string(my));
        } else if (k < 72) {
            const std::string b = buttons[pick(4)];
            line(t, "mouse down " + b);
            if (pick(10) < 3) {  // a second press at once: a double click
                line(t, "mouse up " + b);
                line(++t, "mouse down " + b);
            }
            t += pick(4);
            line(t, "mouse up " + b);
        } else if (k < 78) {
            const int notches[] = {-2, -1, 1, 2};
            line(t, "wheel " + std::to_string(notches[pick(4)]));
        } else if (k < 82) {
            line(t, "focus lost");
            t += pick(3) ? 1 + pick(30) : 0;  // now and then back within the same tick
            line(t, "focus gained");
        } else if (k < 88) {
            // Just past the left or top edge and back in a short step: the recorder's 12-bit
            // positions wrap there.
            const int out = -1 - int(pick(25)), in = int(pick(25));
            if (pick(2)) {
                line(t, "mouse move " + std::to_string(out) + " " + std::to_string(my));
                line(++t, "mouse move " + std::to_string(mx = in) + " " + std::to_string(my));
            } else {
                line(t, "mouse move " + std::to_string(mx) + " " + std::to_string(out));
                line(++t, "mouse move " + std::to_string(mx) + " " + std::to_string(my = in));
            }
        } else if (k < 90) {
            line(t, "key down LMENU");
            line(t + 1, "key down RETURN");
            line(t + 2, "key up RETURN");
            line(t + 3, "key up LMENU");
            t += 3;
        }
    }
    return out;
}

class RandomReplay : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomReplay, LongRandomRunReplaysToTheSameState) {
    const uint32_t seed = GetParam();
    const uint64_t ticks = 1500;
    Folders f;
    const std::string demo = (f.root / "random.dmo").string();
    scenario::RunOptions rec = Options(f, ticks);
    rec.script = RandomScript(seed, ticks);
    rec.seed = seed;
    rec.args = {"-record", "-demofile=" + demo};
    const scenario::RunResult recorded = scenario::run_game(rec);
    ASSERT_EQ(recorded.exit_code, 0) << recorded.describe();

    scenario::RunOptions play = Options(f, ticks);
    play.args = {"-play", "-demofile=" + demo};
    const scenario::RunResult replayed = scenario::run_game(play);
    ASSERT_EQ(replayed.exit_code, 0) << replayed.describe();
    nlohmann::json a = recorded.state, b = replayed.state;
    ASSERT_TRUE(a.is_object() && b.is_object());
    EXPECT_GT(a["InputCount"].get<int>(), 150);
    EXPECT_GT(a["Clicks"].get<int>(), 5);
    EXPECT_GT(a["SettingFlips"].get<int>(), 0);  // settings written and read in mid-run
    for (const char* k : {"PlayingBack", "Recording", "Windowed"}) {
        a.erase(k);
        b.erase(k);
    }
    EXPECT_EQ(a, b) << "recorded " << a.dump() << "\nreplayed " << b.dump();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomReplay, testing::Values(1u, 2u, 3u));

TEST(ExampleScenario, DemoFileErrorsEndTheProgramWithTheirText) {
    Folders f;
    scenario::RunOptions o = Options(f, 10);
    const std::string missing = (f.root / "missing.dmo").string();
    o.args = {"-play", "-demofile=" + missing};
    scenario::RunResult r = scenario::run_game(o);
    EXPECT_EQ(r.exit_code, 1) << r.describe();
    EXPECT_NE(r.stderr_text.find("FATAL ERROR: Demo file not found: " + missing), std::string::npos)
        << r.describe();
    EXPECT_TRUE(r.state.is_null());

    const fs::path bad = f.root / "bad.dmo";
    { std::ofstream(bad) << "not a demo"; }
    o.args = {"-play", "-demofile=" + bad.string()};
    r = scenario::run_game(o);
    EXPECT_EQ(r.exit_code, 1) << r.describe();
    EXPECT_NE(r.stderr_text.find("FATAL ERROR: Invalid demo file."), std::string::npos)
        << r.describe();
}

TEST(ExampleScenario, InvalidSwitchIsFatalAndEndsWithOne) {
    Folders f;
    scenario::RunOptions o = Options(f, 10);
    o.args = {"-bogus=1"};
    const scenario::RunResult r = scenario::run_game(o);
    EXPECT_EQ(r.exit_code, 1) << r.describe();
    EXPECT_NE(r.stderr_text.find("FATAL ERROR: Invalid Command Line Param: -bogus"),
              std::string::npos)
        << r.describe();
    EXPECT_TRUE(r.state.is_null());
}

TEST(ExampleScenario, SecondStartRaisesTheFirstAndEndsWithZero) {
    Folders f;
    // The first copy runs in real time for a while (no QUINTET_FAST), so the second meets it.
    scenario::RunOptions first = Options(f, 250);
    first.fast = false;
    first.timeout_ms = 30000;
    scenario::RunResult firstResult;
    std::thread runner([&] { firstResult = scenario::run_game(first); });
    // Wait until the first holds the lock (it has written its "InProgress" mark).
    for (int i = 0; i < 200 && !fs::exists(f.settings); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    scenario::RunOptions second = Options(f, 10);
    const scenario::RunResult secondResult = scenario::run_game(second);
    runner.join();
    EXPECT_EQ(secondResult.exit_code, 0) << secondResult.describe();
    EXPECT_TRUE(secondResult.state.is_null()) << "the second copy ran";
    EXPECT_NE(secondResult.stderr_text.find("is already running"), std::string::npos)
        << secondResult.describe();
    EXPECT_EQ(firstResult.exit_code, 0) << firstResult.describe();
    ASSERT_TRUE(firstResult.state.is_object());
    EXPECT_EQ(firstResult.state["Raised"], 1);
}

}  // namespace
