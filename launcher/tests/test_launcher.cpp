// The launcher: finding games built or installed, moving the choice, starting one, a whole run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Catalogue.h"
#include "Launch.h"
#include "Screen.h"
#include "host/automation.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("quintet-launcher-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& counter() {
        static int n = 0;
        return n;
    }
};

void write_script(const fs::path& p, const std::string& body) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

TEST(Catalogue, FindsProgramsAndScreenshotsBuiltOrInstalled) {
    TempDir build;  // a build tree: run/<game>/<game>, packaging/screenshots/<game>.png
    write_script(build.path / "run" / "zintar" / "zintar", "exit 0\n");
    fs::create_directories(build.path / "run" / "krobo");  // a folder but no program yet
    fs::create_directories(build.path / "packaging" / "screenshots");
    std::ofstream(build.path / "packaging" / "screenshots" / "zintar.png") << "png";
    auto games = launcher::find_games(build.path / "run");
    ASSERT_EQ(games.size(), 5u);
    EXPECT_EQ(games[0].id, "varkon");
    EXPECT_EQ(games[4].id, "zintar");
    EXPECT_EQ(games[4].program, build.path / "run" / "zintar" / "zintar");
    EXPECT_EQ(games[4].screenshot, build.path / "packaging" / "screenshots" / "zintar.png");
    EXPECT_FALSE(games[1].built());
    EXPECT_TRUE(games[1].screenshot.empty());

    TempDir prefix;  // installed: bin/quintet-<game>, share/quintet/screenshots/<game>.png
    write_script(prefix.path / "bin" / "quintet-sprintal", "exit 0\n");
    std::ofstream(prefix.path / "bin" / "quintet-mirefall") << "not runnable";
    fs::create_directories(prefix.path / "share" / "quintet" / "screenshots");
    std::ofstream(prefix.path / "share" / "quintet" / "screenshots" / "sprintal.png") << "png";
    games = launcher::find_games(prefix.path / "bin");
    EXPECT_EQ(games[2].program, prefix.path / "bin" / "quintet-sprintal");
    EXPECT_FALSE(games[2].screenshot.empty());
    EXPECT_FALSE(games[3].built());  // not executable
}

TEST(Screen, ArrowsMoveOverTheGridAndTheMouseFindsTiles) {
    struct Case {
        int from, vk, want;
    } cases[] = {
        {0, 39, 1}, {4, 39, 0}, {0, 37, 4},  // left and right go round
        {0, 40, 3}, {1, 40, 4}, {2, 40, 2},  // nothing below the third tile
        {4, 38, 1}, {1, 38, 1}, {3, 65, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::move_choice(c.from, c.vk, 5), c.want) << c.from << " " << c.vk;
    for (int i = 0; i < 5; ++i) {
        const launcher::Rect r = launcher::tile_rect(i);
        EXPECT_EQ(launcher::tile_at(r.x + r.w / 2, r.y + r.h / 2, 5), i);
        EXPECT_LE(r.x + r.w, launcher::kScreenW);
        EXPECT_LE(r.y + r.h, launcher::kScreenH);
    }
    EXPECT_EQ(launcher::tile_at(2, 2, 5), -1);
    EXPECT_EQ(launcher::tile_at(launcher::tile_rect(5).x + 5, launcher::tile_rect(5).y + 5, 5), -1);
}

TEST(Launch, TheGameRunsWithoutTheLaunchersAutomationVariables) {
    TempDir dir;
    const fs::path out = dir.path / "env.txt";
    write_script(dir.path / "game", "env > '" + out.string() + "'\nexit 3\n");
    setenv("QUINTET_TICKS", "5", 1);
    setenv("LAUNCHER_TEST_KEEP", "yes", 1);
    std::string error;
    EXPECT_EQ(launcher::run_game(dir.path / "game", &error), 3) << error;
    unsetenv("QUINTET_TICKS");
    std::ifstream in(out);
    const std::string env((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(env.find("QUINTET_"), std::string::npos);
    EXPECT_NE(env.find("LAUNCHER_TEST_KEEP=yes"), std::string::npos);
    EXPECT_EQ(launcher::run_game(dir.path / "missing", &error), -1);
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// The real launcher, headless with a script, beside two fake games.
TEST(LauncherProgram, ChoosesWithTheKeysAndStartsOnlyBuiltGames) {
    TempDir dir;
    const fs::path run = dir.path / "run";
    fs::create_directories(run);
    fs::copy_file(QUINTET_LAUNCHER, run / "quintet-launcher");
    write_script(run / "sprintal" / "sprintal", "exit 0\n");
    write_script(run / "zintar" / "zintar", "exit 0\n");
    std::ofstream(dir.path / "script") << "2 key down RIGHT\n3 key up RIGHT\n"    // to mirefall
                                          "4 key down RETURN\n5 key up RETURN\n"  // not built
                                          "6 key down RIGHT\n7 key up RIGHT\n"    // to zintar
                                          "8 key down RETURN\n9 key up RETURN\n";
    const std::string cmd =
        "env QUINTET_HEADLESS=1 QUINTET_FAST=1 QUINTET_TICKS=12 QUINTET_INPUT=" +
        (dir.path / "script").string() + " QUINTET_SHOT=5:" + (dir.path / "shot.png").string() +
        " QUINTET_STATE=" + (dir.path / "state.json").string() + " " +
        (run / "quintet-launcher").string() + " > " + (dir.path / "log").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);
    const auto state = nlohmann::json::parse(std::ifstream(dir.path / "state.json"));
    EXPECT_EQ(state["chosen"], "zintar");
    EXPECT_EQ(state["launched"], "zintar");
    EXPECT_EQ(state["games"][2]["built"], true);
    EXPECT_EQ(state["games"][3]["built"], false);
    // The shot after the refusal: mirefall's tile lit, the reason at the bottom.
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host::read_png((dir.path / "shot.png").string(), px, w, h));
    ASSERT_EQ(w, launcher::kScreenW);
    const launcher::Rect lit = launcher::tile_rect(3), dark = launcher::tile_rect(4);
    EXPECT_EQ(px[size_t(lit.y - 2) * size_t(w) + size_t(lit.x + 20)], 0xFFE8B030u);
    EXPECT_NE(px[size_t(dark.y - 2) * size_t(w) + size_t(dark.x + 20)], 0xFFE8B030u);
    bool status_text = false;
    for (int y = launcher::kScreenH - 24; y < launcher::kScreenH; ++y)
        for (int x = 0; x < 200; ++x)
            status_text = status_text || px[size_t(y) * size_t(w) + size_t(x)] != 0xFF16161Cu;
    EXPECT_TRUE(status_text);
}

}  // namespace
