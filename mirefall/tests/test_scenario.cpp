// Whole-program runs, headless on the virtual clock: screens, the clock timer, screenshots.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Fixture.h"
#include "host/automation.h"

namespace mirefall::test {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    nlohmann::json state;
    std::string stderrText;
};

fs::path RunDir() { return RunDirPath(); }

// Starts the real program with an input script; shots are "T:NAME" pairs written into dir.
GameRun RunGame(const TempDir& dir, const std::string& script, int ticks, const std::string& shots = "",
            const fs::path& runDir = RunDir()) {
    const fs::path in = dir.path() / "input.txt", st = dir.path() / "state.json", err = dir.path() / "stderr.txt";
    std::ofstream(in) << script;
    std::string cmd = "cd '" + runDir.string() + "' && QUINTET_HEADLESS=1 QUINTET_FAST=1 QUINTET_SEED=7 QUINTET_TICKS=" +
                      std::to_string(ticks) + " QUINTET_INPUT='" + in.string() + "' QUINTET_STATE='" + st.string() + "'";
    if (!shots.empty()) cmd += " QUINTET_SHOT='" + shots + "'";
    cmd += " ./mirefall 2>'" + err.string() + "'";
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream s(st);
    if (s) r.state = nlohmann::json::parse(s, nullptr, false);
    r.stderrText = ReadFileText(err);
    return r;
}

TEST(Scenario, MenuLooksRightAndEscapeEndsTheProgram) {
    TempDir dir;
    const GameRun r = RunGame(dir, "20 key down ESCAPE\n", 500, "5:" + (dir.path() / "menu.png").string());
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.state.is_object()) << r.stderrText;
    EXPECT_EQ(r.state["Screen"], 0);
    EXPECT_LE(r.state["Ticks"].get<int>(), 22);
    EXPECT_EQ(r.state["TimeLeft"], 180);  // prepared, not running
    EXPECT_NE(r.stderrText.find("Options: Click Yes to go to full screen (Recommended)"), std::string::npos);
    ExpectLooksLike(dir.path() / "menu.png", "menu.png");
}

TEST(Scenario, GameScreenClockAndSettling) {
    TempDir dir;
    const GameRun r = RunGame(dir, "2 key down RETURN\n3 key up RETURN\n", 200, "199:" + (dir.path() / "game.png").string());
    ASSERT_TRUE(r.state.is_object()) << r.stderrText;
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
    EXPECT_EQ(r.stderrText.find("TGA"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("BMP Unit"), std::string::npos) << r.stderrText;
    ExpectLooksLike(dir.path() / "game.png", "game.png");
}

TEST(Scenario, LeavingAndResumingKeepsTheClock) {
    TempDir dir;
    const GameRun r = RunGame(dir,
                          "2 key down RETURN\n3 key up RETURN\n"
                          "100 key down ESCAPE\n101 key up ESCAPE\n"
                          "110 key down DOWN\n111 key up DOWN\n112 key down UP\n113 key up UP\n"
                          "130 key down RETURN\n131 key up RETURN\n"
                          "150 key down RIGHT\n170 key up RIGHT\n",
                          200);
    ASSERT_TRUE(r.state.is_object()) << r.stderrText;
    EXPECT_EQ(r.state["Screen"], 5);
    EXPECT_EQ(r.state["TimeLeft"], 178);  // 63 and 191 on the game screen; 127 on the menu
    EXPECT_EQ(r.state["Player"]["Angle"], 110);  // 20 ticks of Right, a step every second tick
}

TEST(Scenario, CreditsAndSettingsScreens) {
    TempDir dir;
    const GameRun r = RunGame(dir,
                          "2 key down UP\n3 key up UP\n4 key down UP\n5 key up UP\n"
                          "6 key down RETURN\n7 key up RETURN\n"
                          "20 key down SPACE\n21 key up SPACE\n"
                          "30 key down UP\n31 key up UP\n32 key down UP\n33 key up UP\n"
                          "34 key down RETURN\n35 key up RETURN\n36 key down RETURN\n37 key up RETURN\n",
                          60, "10:" + (dir.path() / "credits.png").string() + ",50:" + (dir.path() / "settings.png").string());
    ASSERT_TRUE(r.state.is_object()) << r.stderrText;
    EXPECT_EQ(r.state["Screen"], 1);
    EXPECT_EQ(r.state["MenuIndex"], 0);
    EXPECT_EQ(r.state["SoundOn"], 0);
    ExpectLooksLike(dir.path() / "credits.png", "credits.png");
    ExpectLooksLike(dir.path() / "settings.png", "settings.png");
}

TEST(Scenario, MissingPicturesAreReportedAndTheGameGoesOn) {
    TempDir dir;
    const fs::path copy = dir.path() / "run";
    fs::copy(RunDir(), copy, fs::copy_options::recursive);
    fs::remove(copy / "data/gfx/time.tga");
    fs::remove(copy / "data/gfx/003.jpg");
    fs::remove(copy / "data/music/2.mod");
    const GameRun r = RunGame(dir, "2 key down RETURN\n3 key up RETURN\n", 20, "", copy);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.state["Screen"], 5);
    EXPECT_NE(r.stderrText.find("TGA Texture: File not found  - data\\gfx\\time.tga"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("BMP Unit: Couldn't load JPG - \"data\\gfx\\003.jpg\""), std::string::npos);
    const std::string log = ReadFileText(copy / "Log.txt");
    EXPECT_NE(log.find("Loading Texture data\\gfx\\time.tga: OK\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] не найден!\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Closing Log at "), std::string::npos);
}

}  // namespace
}  // namespace mirefall::test
