// Whole-program runs, headless on the virtual clock: screens, the clock timer, screenshots,
// bad data files and bad automation values.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Fixture.h"
#include "scenario.h"

namespace mirefall::test {
namespace {

namespace fs = std::filesystem;

// Starts the real program with an input script; shots are (tick, file name) pairs.
scenario::RunResult RunGame(const std::string& script, int ticks,
                            std::vector<std::pair<uint64_t, std::string>> shots = {},
                            const fs::path& runDir = {}) {
    scenario::RunOptions o;
    o.game = "mirefall";
    o.script = script;
    o.ticks = uint64_t(ticks);
    o.seed = 7;
    o.shots = std::move(shots);
    o.run_dir = runDir;
    return scenario::run_game(o);
}

TEST(Scenario, MenuLooksRightAndEscapeEndsTheProgram) {
    const auto r = RunGame("20 key down ESCAPE\n", 500, {{5, "menu.png"}});
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_TRUE(r.state.is_object()) << r.stderr_text;
    EXPECT_EQ(r.state["Screen"], 0);
    EXPECT_LE(r.state["Ticks"].get<int>(), 22);
    EXPECT_EQ(r.state["TimeLeft"], 180);  // prepared, not running
    EXPECT_NE(r.stderr_text.find("Options: Click Yes to go to full screen (Recommended)"),
              std::string::npos);
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("menu.png")));
}

TEST(Scenario, GameScreenClockAndSettling) {
    const auto r = RunGame("2 key down RETURN\n3 key up RETURN\n", 200, {{199, "game.png"}});
    ASSERT_TRUE(r.state.is_object()) << r.stderr_text;
    EXPECT_EQ(r.state["Screen"], 5);
    // The clock timer fired at ticks 63, 127 and 191.
    EXPECT_EQ(r.state["TimeLeft"], 177);
    EXPECT_EQ(r.state["Clock"], "2:57");
    const auto& p = r.state["Player"];
    EXPECT_EQ(p["State"], 0);
    EXPECT_EQ(p["X"], 25.0);
    EXPECT_EQ(p["Y"], 27.0);
    EXPECT_GT(p["Z"].get<double>(), 0.5);
    EXPECT_LT(p["Z"].get<double>(), 0.52);
    EXPECT_EQ(r.state["CameraX"], 21.0);
    EXPECT_EQ(r.state["CameraY"], 30.0);
    EXPECT_EQ(r.state["SoulsActive"], 41);
    EXPECT_EQ(r.stderr_text.find("TGA"), std::string::npos) << r.stderr_text;
    EXPECT_EQ(r.stderr_text.find("BMP Unit"), std::string::npos) << r.stderr_text;
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("game.png")));
}

TEST(Scenario, LeavingAndResumingKeepsTheClock) {
    const auto r = RunGame(
        "2 key down RETURN\n3 key up RETURN\n"
        "100 key down ESCAPE\n101 key up ESCAPE\n"
        "110 key down DOWN\n111 key up DOWN\n112 key down UP\n113 key up UP\n"
        "130 key down RETURN\n131 key up RETURN\n"
        "150 key down RIGHT\n170 key up RIGHT\n",
        200);
    ASSERT_TRUE(r.state.is_object()) << r.stderr_text;
    EXPECT_EQ(r.state["Screen"], 5);
    EXPECT_EQ(r.state["TimeLeft"], 178);         // 63 and 191 on the game screen; 127 on the menu
    EXPECT_EQ(r.state["Player"]["Angle"], 110);  // 20 ticks of Right, a step every second tick
}

TEST(Scenario, CreditsAndSettingsScreens) {
    const auto r = RunGame(
        "2 key down UP\n3 key up UP\n4 key down UP\n5 key up UP\n"
        "6 key down RETURN\n7 key up RETURN\n"
        "20 key down SPACE\n21 key up SPACE\n"
        "30 key down UP\n31 key up UP\n32 key down UP\n33 key up UP\n"
        "34 key down RETURN\n35 key up RETURN\n36 key down RETURN\n37 key up RETURN\n",
        60, {{10, "credits.png"}, {50, "settings.png"}});
    ASSERT_TRUE(r.state.is_object()) << r.stderr_text;
    EXPECT_EQ(r.state["Screen"], 1);
    EXPECT_EQ(r.state["MenuIndex"], 0);
    EXPECT_EQ(r.state["SoundOn"], 0);
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("credits.png")));
    EXPECT_TRUE(scenario::matches_reference(r.shots[1], Ref("settings.png")));
}

TEST(Scenario, MissingPicturesAreReportedAndTheGameGoesOn) {
    scenario::RunFolder copy;
    copy.remove("data/gfx/time.tga");
    copy.remove("data/gfx/003.jpg");
    copy.remove("data/music/2.mod");
    const auto r = RunGame("2 key down RETURN\n3 key up RETURN\n", 20, {}, copy.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.state["Screen"], 5);
    EXPECT_NE(r.stderr_text.find("TGA Texture: File not found  - data\\gfx\\time.tga"),
              std::string::npos)
        << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("BMP Unit: Couldn't load JPG - \"data\\gfx\\003.jpg\""),
              std::string::npos);
    const std::string log = ReadFileText(copy / "Log.txt");
    EXPECT_NE(log.find("Loading Texture data\\gfx\\time.tga: OK\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] не найден!\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Closing Log at "), std::string::npos);
}

// Every kind of data file the game reads, replaced by each kind of bad file: the game goes
// on without it (as with a missing one), nothing hangs or crashes.
TEST(Scenario, BadDataFilesLeaveThatPieceOut) {
    for (const char* file :
         {"data/gfx/000.jpg", "data/gfx/num0.tga", "data/music/2.mod", "data/sound/Fall.wav"}) {
        for (auto kind : scenario::kAllBadFiles) {
            SCOPED_TRACE(std::string(file) + " as " + scenario::bad_file_name(kind));
            scenario::RunFolder copy;
            copy.spoil(file, kind);
            scenario::RunOptions o;
            o.game = "mirefall";
            o.run_dir = copy.path();
            o.script = "2 key down RETURN\n3 key up RETURN\n";
            o.ticks = 12;
            o.timeout_ms = 20000;
            const auto r = scenario::run_game(o);
            EXPECT_FALSE(r.timed_out);
            EXPECT_EQ(r.signal, 0) << r.describe();
            EXPECT_EQ(r.exit_code, 0) << r.describe();
            EXPECT_EQ(r.state["Screen"], 5) << r.describe();
        }
    }
}

// The effects and the end song are read only on a fall and at the end of the clock: the
// scripts the bad-data check plays get there, so a spoiled file is met and logged as missing
// (a folder) or played through (garbage) while the game goes on.
TEST(Scenario, LateReadFilesAreReachedByTheirScripts) {
    const struct {
        const char* file;
        const char* script;
    } cases[] = {{"data/sound/Fall.wav", "fall"},
                 {"data/sound/Boom.mp3", "fall"},
                 {"data/music/EndGame.xm", "end"}};
    for (const auto& c : cases)
        for (auto kind : {scenario::BadFile::Folder, scenario::BadFile::Garbage}) {
            SCOPED_TRACE(std::string(c.file) + " as " + scenario::bad_file_name(kind));
            const std::string script = ReadFileText(
                scenario::source_path(std::string("mirefall/tests/scripts/") + c.script + ".txt"));
            ASSERT_EQ(script.rfind("# ticks: ", 0), 0u) << script;
            scenario::RunFolder copy;
            copy.spoil(c.file, kind);
            scenario::RunOptions o;
            o.game = "mirefall";
            o.run_dir = copy.path();
            o.script = script;
            o.ticks = std::stoull(script.substr(9));
            o.timeout_ms = 60000;
            const auto r = scenario::run_game(o);
            EXPECT_EQ(r.exit_code, 0) << r.describe();
            const std::string name = std::filesystem::path(c.file).filename().string();
            const std::string log = ReadFileText(copy / "Log.txt");
            if (kind == scenario::BadFile::Folder) {
                EXPECT_NE(log.find(name), std::string::npos) << log;
            }
            if (std::string(c.script) == "end") {
                EXPECT_EQ(r.state["Player"]["State"], 2) << r.describe();
            } else {
                EXPECT_EQ(r.state["Player"]["State"], 0) << r.describe();  // put back
            }
        }
}

// A bad variable or script used to end the program from inside the library, whose static
// clean-up then freed the window twice.
TEST(Scenario, BadAutomationValuesEndWithExitCodeTwo) {
    const auto cases = scenario::bad_automation_cases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        scenario::RunOptions o;
        o.game = "mirefall";
        o.ticks = 5;
        o.env = c.env;
        const auto r = scenario::run_game(o);
        EXPECT_EQ(r.exit_code, 2) << r.describe();
        EXPECT_NE(r.stderr_text.find(c.named), std::string::npos) << r.stderr_text;
        EXPECT_EQ(r.stderr_text.find("free"), std::string::npos) << r.stderr_text;
    }
}

}  // namespace
}  // namespace mirefall::test
