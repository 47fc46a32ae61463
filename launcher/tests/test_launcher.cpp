// The launcher: finding games built or installed, moving the choice, its settings, starting
// a game and ending with it, pictures, a whole run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Catalogue.h"
#include "Launch.h"
#include "Screen.h"
#include "Settings.h"
#include "host/automation.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

void write_script(const fs::path& p, const std::string& body) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_picture(const fs::path& p, int w, int h, uint32_t seed) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] =
                0xFF000000u | uint32_t((x * 255 / w) ^ seed) << 16 | uint32_t(y * 255 / h) << 8 |
                ((x / 16 + y / 16) % 2 ? 0xC0u : 0x40u);
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(host::write_png(p.string(), px.data(), w, h, w));
}

void put_be32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put_be32(png, uint32_t(data.size()));
    const std::string body = type + data;
    png += body;
    put_be32(png,
             uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A valid black-and-white PNG of side x side pixels: a few tens of kilobytes for 16384,
// which a decoder turns into a gigabyte of pixels.
void write_huge_png(const fs::path& p, uint32_t side) {
    const size_t row = 1 + (side + 7) / 8;
    std::string raw(row * side, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9),
              Z_OK);
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put_be32(ihdr, side);
    put_be32(ihdr, side);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit grey, no interlace
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << png;
}

TEST(Catalogue, FindsProgramsScreenshotsAndIconsBuiltOrInstalled) {
    const fs::path build = scenario::temp_dir("build");  // run/, packaging/{screenshots,hicolor}
    write_script(build / "run" / "zintar" / "zintar", "exit 0\n");
    fs::create_directories(build / "run" / "krobo");  // a folder but no program yet
    fs::create_directories(build / "packaging" / "screenshots");
    std::ofstream(build / "packaging" / "screenshots" / "zintar.png") << "png";
    const fs::path icons = build / "packaging" / "hicolor" / "256x256" / "apps";
    fs::create_directories(icons);
    std::ofstream(icons / "quintet-krobo.png") << "png";
    auto games = launcher::find_games(build / "run");
    ASSERT_EQ(games.size(), 5u);
    EXPECT_EQ(games[0].id, "varkon");
    EXPECT_EQ(games[4].id, "zintar");
    EXPECT_EQ(games[4].program, build / "run" / "zintar" / "zintar");
    EXPECT_EQ(games[4].screenshot, build / "packaging" / "screenshots" / "zintar.png");
    EXPECT_FALSE(games[1].built());
    EXPECT_TRUE(games[1].screenshot.empty());
    EXPECT_EQ(games[1].icon, icons / "quintet-krobo.png");
    EXPECT_TRUE(games[4].icon.empty());
    EXPECT_EQ(launcher::game_index(games, "mirefall"), 3);
    EXPECT_EQ(launcher::game_index(games, "pong"), -1);

    const fs::path prefix = scenario::temp_dir("prefix");  // bin/, share/quintet, share/icons
    write_script(prefix / "bin" / "quintet-sprintal", "exit 0\n");
    std::ofstream(prefix / "bin" / "quintet-mirefall") << "not runnable";
    fs::create_directories(prefix / "share" / "quintet" / "screenshots");
    std::ofstream(prefix / "share" / "quintet" / "screenshots" / "sprintal.png") << "png";
    const fs::path shared = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps";
    fs::create_directories(shared);
    std::ofstream(shared / "quintet-sprintal.png") << "png";
    games = launcher::find_games(prefix / "bin");
    EXPECT_EQ(games[2].program, prefix / "bin" / "quintet-sprintal");
    EXPECT_FALSE(games[2].screenshot.empty());
    EXPECT_EQ(games[2].icon, shared / "quintet-sprintal.png");
    EXPECT_FALSE(games[3].built());  // not executable

    // A packed collection: screenshots and icons in folders beside the launcher.
    const fs::path packed = scenario::temp_dir("packed");
    write_script(packed / "zintar" / "zintar", "exit 0\n");
    fs::create_directories(packed / "screenshots");
    fs::create_directories(packed / "icons");
    std::ofstream(packed / "screenshots" / "zintar.png") << "png";
    std::ofstream(packed / "icons" / "quintet-zintar.png") << "png";
    games = launcher::find_games(packed);
    EXPECT_EQ(games[4].screenshot, packed / "screenshots" / "zintar.png");
    EXPECT_EQ(games[4].icon, packed / "icons" / "quintet-zintar.png");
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
    for (int i = 0; i < 6; ++i) {
        const launcher::Rect r = launcher::tile_rect(i);
        if (i < 5) {
            EXPECT_EQ(launcher::tile_at(r.x + r.w / 2, r.y + r.h / 2, 5), i);
        }
        // Room for the lit frame and its glow, and for the status line under the tiles.
        EXPECT_GE(r.x, 12);
        EXPECT_LE(r.x + r.w, launcher::kScreenW - 12);
        EXPECT_LE(r.y + r.h, launcher::kScreenH - 20);
    }
    EXPECT_EQ(launcher::tile_at(2, 2, 5), -1);
    EXPECT_EQ(launcher::tile_at(launcher::tile_rect(5).x + 5, launcher::tile_rect(5).y + 5, 5), -1);
}

// A picture is judged by the size its header gives before anything is decoded.
TEST(Screen, PicturesOverTheSizeLimitAreRefusedFromTheirHeader) {
    const fs::path dir = scenario::temp_dir("pictures");
    write_huge_png(dir / "huge.png", 16384);
    ASSERT_LT(fs::file_size(dir / "huge.png"), 100u << 10);
    write_picture(dir / "fine.png", 64, 48, 0);
    std::ofstream(dir / "text.png") << "not a picture at all, only some words";
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(launcher::load_picture(dir / "huge.png", px, w, h, &error));
    EXPECT_NE(error.find("16384 x 16384"), std::string::npos) << error;
    EXPECT_TRUE(px.empty());
    EXPECT_FALSE(launcher::load_picture(dir / "text.png", px, w, h, &error));
    EXPECT_NE(error.find("text.png"), std::string::npos) << error;
    EXPECT_FALSE(launcher::load_picture(dir, px, w, h, &error));  // a folder
    ASSERT_TRUE(launcher::load_picture(dir / "fine.png", px, w, h, &error)) << error;
    EXPECT_EQ(w, 64);
    EXPECT_EQ(px.size(), 64u * 48u);
}

TEST(Settings, TheLastGameIsKeptWithTheFilesOtherLines) {
    const fs::path dir = scenario::temp_dir("settings");
    const fs::path file = dir / "launcher.conf";
    std::string note;
    EXPECT_EQ(launcher::load_last_game(file, &note), "");  // none yet, and no news
    EXPECT_EQ(note, "");
    std::string error;
    ASSERT_TRUE(launcher::save_last_game(file, "krobo", &error)) << error;
    EXPECT_EQ(launcher::load_last_game(file, &note), "krobo");
    std::ofstream(file, std::ios::app) << "# mine\r\nvolume=3\r\n";
    ASSERT_TRUE(launcher::save_last_game(file, "zintar", &error)) << error;
    const std::string text = slurp(file);
    EXPECT_NE(text.find("# mine\n"), std::string::npos) << text;
    EXPECT_NE(text.find("volume=3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("krobo"), std::string::npos) << text;
    EXPECT_EQ(launcher::load_last_game(file, &note), "zintar");

    // What cannot be read is said and left alone.
    const fs::path folder = dir / "folder.conf";
    fs::create_directories(folder / "inside");
    EXPECT_EQ(launcher::load_last_game(folder, &note), "");
    EXPECT_NE(note.find("folder.conf"), std::string::npos) << note;
    EXPECT_FALSE(launcher::save_last_game(folder, "krobo", &error));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    const fs::path loop = dir / "loop.conf";
    fs::create_symlink(loop, loop);
    EXPECT_EQ(launcher::load_last_game(loop, &note), "");
    EXPECT_NE(note, "");
    EXPECT_FALSE(launcher::save_last_game(loop, "krobo", &error));
    EXPECT_TRUE(fs::is_symlink(loop));
}

TEST(Settings, TheFileIsInTheLaunchersXdgConfigFolderTakenOnlyWhenAbsolute) {
    const fs::path dir = scenario::temp_dir("xdg");
    const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keep_xdg = old_xdg ? old_xdg : "";
    const std::string keep_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    EXPECT_EQ(launcher::settings_file(),
              dir / "config" / "arcade-quintet" / "launcher" / "launcher.conf");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(launcher::settings_file(),
              dir / "home" / ".config" / "arcade-quintet" / "launcher" / "launcher.conf");
    if (old_xdg)
        setenv("XDG_CONFIG_HOME", keep_xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", keep_home.c_str(), 1);
}

TEST(Launch, TheGameRunsWithoutTheLaunchersAutomationVariables) {
    const fs::path dir = scenario::temp_dir("env");
    const fs::path out = dir / "env.txt";
    write_script(dir / "game", "env > '" + out.string() + "'\nexit 3\n");
    setenv("QUINTET_TICKS", "5", 1);
    setenv("LAUNCHER_TEST_KEEP", "yes", 1);
    std::string error;
    bool stopped = true;
    EXPECT_EQ(launcher::run_game(dir / "game", &error, &stopped), 3) << error;
    EXPECT_FALSE(stopped);
    unsetenv("QUINTET_TICKS");
    const std::string env = slurp(out);
    EXPECT_EQ(env.find("QUINTET_"), std::string::npos);
    EXPECT_NE(env.find("LAUNCHER_TEST_KEEP=yes"), std::string::npos);
    EXPECT_EQ(launcher::run_game(dir / "missing", &error), -1);
    EXPECT_NE(error.find("missing"), std::string::npos);
}

// A SIGTERM to the launcher while its game runs ends the game, then tells the launcher to end
// (before, the launcher's own handler queued it and the queue was thrown away after the game).
TEST(Launch, AnEndRequestWhileTheGameRunsIsPassedOnAndReported) {
    const fs::path dir = scenario::temp_dir("term");
    const fs::path got = dir / "got.txt";
    struct Case {
        const char* name;
        std::string body;
        int code;
        bool game_told;
    } cases[] = {
        // The game waits, is told to end and ends with its own code.
        {"waits",
         "trap 'echo term > \"" + got.string() + "\"; kill $p; exit 7' TERM\n" +
             "sleep 30 & p=$!\nkill -TERM $PPID\nwait $p\nexit 1\n",
         7, true},
        // The request comes as the game ends: it still counts.
        {"ends", "trap '' TERM\nkill -TERM $PPID\nexit 5\n", 5, false},
        {"interrupt",
         "trap 'echo term > \"" + got.string() + "\"; kill $p; exit 0' TERM\n" +
             "sleep 30 & p=$!\nkill -INT $PPID\nwait $p\nexit 1\n",
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(got);
        write_script(dir / "game", c.body);
        std::string error;
        bool stopped = false;
        EXPECT_EQ(launcher::run_game(dir / "game", &error, &stopped), c.code) << error;
        EXPECT_TRUE(stopped);
        EXPECT_EQ(fs::exists(got), c.game_told);
    }
    // Nothing is left blocked or pending for the rest of the process.
    sigset_t now;
    pthread_sigmask(SIG_SETMASK, nullptr, &now);
    EXPECT_FALSE(sigismember(&now, SIGTERM));
    sigpending(&now);
    EXPECT_FALSE(sigismember(&now, SIGTERM));
}

// The real launcher, headless with a script, beside fake games.
struct LauncherRun {
    fs::path dir = scenario::temp_dir("launcher");
    fs::path run = dir / "run";
    fs::path config = dir / "config";
    LauncherRun() {
        fs::create_directories(run);
        fs::copy_file(QUINTET_LAUNCHER, run / "quintet-launcher");
        write_script(run / "sprintal" / "sprintal", "exit 0\n");
        write_script(run / "zintar" / "zintar", "exit 0\n");
    }
    fs::path settings() const { return config / "arcade-quintet" / "launcher" / "launcher.conf"; }
    scenario::RunResult start(const std::string& script, uint64_t ticks,
                              std::vector<std::pair<uint64_t, std::string>> shots = {}) const {
        scenario::RunOptions o;
        o.game = "quintet-launcher";
        o.run_dir = run;
        o.script = script;
        o.ticks = ticks;
        o.shots = std::move(shots);
        o.env = {{"XDG_CONFIG_HOME", config.string()}};
        return scenario::run_game(o);
    }
};

uint32_t pixel(const std::vector<uint32_t>& px, int x, int y) {
    return px[size_t(y) * size_t(launcher::kScreenW) + size_t(x)];
}

TEST(LauncherProgram, ChoosesWithTheKeysAndStartsOnlyBuiltGames) {
    LauncherRun l;
    const auto r = l.start(
        "2 key down RIGHT\n3 key up RIGHT\n"    // to mirefall
        "4 key down RETURN\n5 key up RETURN\n"  // not built
        "6 key down RIGHT\n7 key up RIGHT\n"    // to zintar
        "8 key down RETURN\n9 key up RETURN\n",
        12, {{5, "shot.png"}});
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["chosen"], "zintar");
    EXPECT_EQ(r.state["launched"], "zintar");
    EXPECT_EQ(r.state["games"][2]["built"], true);
    EXPECT_EQ(r.state["games"][3]["built"], false);
    // The shot after the refusal: mirefall's tile lit, the reason at the bottom.
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host::read_png(r.shots[0].string(), px, w, h));
    ASSERT_EQ(w, launcher::kScreenW);
    const launcher::Rect lit = launcher::tile_rect(3), dark = launcher::tile_rect(4);
    EXPECT_EQ(pixel(px, lit.x + 20, lit.y - 2), 0xFFE8B030u);
    EXPECT_NE(pixel(px, dark.x + 20, dark.y - 2), 0xFFE8B030u);
    bool status_text = false;
    for (int y = launcher::kScreenH - 18; y < launcher::kScreenH; ++y)
        for (int x = 0; x < 200; ++x)
            status_text = status_text || (pixel(px, x, y) & 0xFF0000u) > 0x800000u;
    EXPECT_TRUE(status_text);
    // The game started is remembered.
    EXPECT_NE(slurp(l.settings()).find("last_game=zintar\n"), std::string::npos);
}

// The last game started is chosen at start, even with the pointer over another tile; the
// pointer chooses once it moves.
TEST(LauncherProgram, OpensWithTheLastGameChosenNotTheOneUnderThePointer) {
    LauncherRun l;
    fs::create_directories(l.settings().parent_path());
    std::ofstream(l.settings()) << "# mine\nlast_game=zintar\n";
    const launcher::Rect varkon = launcher::tile_rect(0), sprintal = launcher::tile_rect(2);
    const auto at = [](const launcher::Rect& r) {
        return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
    };
    const auto r = l.start("1 mouse move " + at(varkon) + "\n3 mouse move " + at(sprintal) +
                               "\n5 key down RETURN\n6 key up RETURN\n",
                           8, {{2, "first.png"}});
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(host::read_png(r.shots[0].string(), px, w, h));
    const launcher::Rect zintar = launcher::tile_rect(4);
    EXPECT_EQ(pixel(px, zintar.x + 20, zintar.y - 2), 0xFFE8B030u);
    EXPECT_NE(pixel(px, varkon.x + 20, varkon.y - 2), 0xFFE8B030u);
    EXPECT_EQ(r.state["chosen"], "sprintal");
    EXPECT_EQ(r.state["launched"], "sprintal");
    const std::string text = slurp(l.settings());
    EXPECT_NE(text.find("# mine\nlast_game=sprintal\n"), std::string::npos) << text;

    // A last game that is no longer built gives way to the first one that is.
    std::ofstream(l.settings()) << "last_game=krobo\n";
    EXPECT_EQ(l.start("", 2).state["chosen"], "sprintal");
}

// The collection as the player sees it: screenshots where there are some, title cards from
// the icons elsewhere, the lit choice. A 16384-pixel screenshot is left out without decoding.
TEST(LauncherProgram, TheCollectionMatchesItsReference) {
    LauncherRun l;
    write_script(l.run / "krobo" / "krobo", "exit 0\n");
    const fs::path shots = l.dir / "packaging" / "screenshots";
    write_picture(shots / "sprintal.png", 640, 480, 0x30);
    write_picture(shots / "krobo.png", 800, 600, 0x90);  // another shape, cut to fit
    write_huge_png(shots / "zintar.png", 16384);
    // Icons of the test's own (the build's may be redrawn), where ./play finds them.
    const fs::path icons = l.dir / "packaging" / "hicolor" / "256x256" / "apps";
    write_picture(icons / "quintet-varkon.png", 256, 256, 0xE0);
    write_picture(icons / "quintet-zintar.png", 256, 256, 0x10);
    const auto r = l.start("1 key down RIGHT\n2 key up RIGHT\n", 4, {{3, "collection.png"}});
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["chosen"], "sprintal");
    EXPECT_EQ(r.state["games"][1]["screenshot"], true);
    EXPECT_EQ(r.state["games"][4]["screenshot"], false);
    EXPECT_NE(r.stderr_text.find("zintar.png: 16384 x 16384 pixels"), std::string::npos)
        << r.stderr_text;
    EXPECT_TRUE(scenario::matches_reference(
        r.shots[0], scenario::source_path("launcher/tests/ref/collection.png")));
}

}  // namespace
