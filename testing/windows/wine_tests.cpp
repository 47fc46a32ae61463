// The Windows programs under Wine beside their Linux twins: the same seed and input script give
// the same state file and the same screenshot, and a bad data file the same message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

// The packed Windows folders (build/windows/dist) and the Wine set-up, from the test's CMake.
fs::path dist_dir() {
    return QUINTET_WINDOWS_DIST;
}
fs::path native_run_dir() {
    return QUINTET_NATIVE_RUN;
}

struct GameRun {
    const char* game;
    uint64_t shot_tick;
    const char* script;
    const char* bad_file;  // a data file whose loss the game must report by name
    bool needs_window;     // GL: drawn in a real window, not on the offscreen driver
};

// The packaging screenshot runs, one per game.
const GameRun kRuns[] = {
    {"varkon", 260,
     "10 key down RETURN\n11 key up RETURN\n20 key down RETURN\n21 key up RETURN\n30 key down "
     "RIGHT\n",
     "properties/resources.xml", false},
    {"krobo", 230,
     "5 mouse move 320 203\n20 mouse down left\n22 mouse up left\n23 key down RIGHT\n125 key up "
     "RIGHT\n125 key down SPACE\n188 key up SPACE\n188 key down RIGHT\n",
     "data/particles/bonus.pss", false},
    {"sprintal", 120,
     "5 key down RETURN\n6 key up RETURN\n6 key down RIGHT\n37 key down SPACE\n38 key up "
     "SPACE\n88 key down SPACE\n89 key up SPACE\n",
     "data/levels/level.txt", false},
    {"mirefall", 199, "2 key down RETURN\n3 key up RETURN\n", "data/gfx/000.jpg", true},
    {"zintar", 330,
     "1 key down RIGHT\n1 key down UP\n225 key up UP\n225 key up RIGHT\n230 mouse move 528 "
     "292\n240 mouse down left\n",
     "Levels/Level1.lev", false},
};

class UnderWine : public ::testing::TestWithParam<GameRun> {};

scenario::RunOptions options(const GameRun& g, bool windows, const fs::path& folder) {
    scenario::RunOptions o;
    o.game = windows ? std::string(g.game) + ".exe" : g.game;
    o.run_dir = folder;
    o.script = g.script;
    o.seed = 1;
    o.ticks = g.shot_tick + 1;
    o.shots = {{g.shot_tick, "shot.png"}};
    o.timeout_ms = 180000;
    // Fresh user folders: neither run reads the builder's settings or meets a running copy.
    const fs::path home = scenario::temp_dir(std::string("home-") + o.game);
    o.env = {{"HOME", home.string()},
             {"XDG_CONFIG_HOME", (home / "config").string()},
             {"XDG_STATE_HOME", (home / "state").string()},
             {"XDG_DATA_HOME", (home / "data").string()},
             {"XDG_RUNTIME_DIR", (home / "run").string()}};
    fs::create_directories(home / "run");
    if (windows) {
        // Wine sets the user folders from its own profile: the run starts with none of the
        // collection's files there, as the Linux run starts with empty XDG folders.
        std::error_code ec;
        for (const auto& user :
             fs::directory_iterator(fs::path(QUINTET_WINE_PREFIX) / "drive_c" / "users", ec))
            for (const char* where : {"AppData/Roaming", "AppData/Local"})
                fs::remove_all(user.path() / where / "arcade-quintet", ec);
        o.wrapper = {"wine"};
        o.env.push_back({"WINEDEBUG", "-all"});
        o.env.push_back({"WINEDLLOVERRIDES", "mscoree,mshtml="});
        o.env.push_back({"WINEARCH", "win32"});
        o.env.push_back({"WINEPREFIX", QUINTET_WINE_PREFIX});
        // Wine's own video driver: inside Wine SDL draws through Windows' GDI or GL.
        o.unset = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
    }
    if (g.needs_window) {
        o.headless = false;
        o.env.push_back({"SDL_AUDIODRIVER", windows ? "disk" : "dummy"});
        if (windows) o.env.push_back({"SDL_DISKAUDIOFILE", (home / "audio.raw").string()});
    }
    return o;
}

TEST_P(UnderWine, TheScriptedRunEndsInTheSameStateAndPicture) {
    const GameRun& g = GetParam();
    const fs::path win_folder = dist_dir() / g.game;
    ASSERT_TRUE(fs::exists(win_folder / (std::string(g.game) + ".exe")))
        << "no Windows build in " << win_folder;
    const scenario::RunResult linux =
        scenario::run_game(options(g, false, native_run_dir() / g.game));
    ASSERT_EQ(linux.exit_code, 0) << linux.describe();
    const scenario::RunResult windows = scenario::run_game(options(g, true, win_folder));
    ASSERT_EQ(windows.exit_code, 0) << windows.describe();
    ASSERT_FALSE(windows.state.is_null()) << windows.describe();
    EXPECT_EQ(windows.state, linux.state) << "Linux:\n"
                                          << linux.state.dump(1) << "\nWindows:\n"
                                          << windows.state.dump(1);
    ASSERT_TRUE(fs::exists(windows.shots.at(0))) << windows.describe();
    EXPECT_TRUE(scenario::matches_picture(windows.shots.at(0), linux.shots.at(0)));
}

TEST_P(UnderWine, AMissingDataFileGivesTheSameMessage) {
    const GameRun& g = GetParam();
    scenario::RunFolder linux_copy(native_run_dir() / g.game);
    scenario::RunFolder win_copy(dist_dir() / g.game);
    linux_copy.remove(g.bad_file);
    win_copy.remove(g.bad_file);
    scenario::RunOptions lo = options(g, false, linux_copy.path());
    scenario::RunOptions wo = options(g, true, win_copy.path());
    lo.shots.clear();
    wo.shots.clear();
    const scenario::RunResult linux = scenario::run_game(lo);
    const scenario::RunResult windows = scenario::run_game(wo);
    EXPECT_EQ(windows.exit_code, linux.exit_code) << windows.describe();
    const fs::path name = fs::path(g.bad_file).filename();
    EXPECT_NE(linux.stderr_text.find(name.string()), std::string::npos) << linux.describe();
    EXPECT_NE(windows.stderr_text.find(name.string()), std::string::npos) << windows.describe();
}

INSTANTIATE_TEST_SUITE_P(Games, UnderWine, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
