// The level as a new player meets it: a quiet start, the first fight a few seconds in, and the
// look of the deep ground and the shafts, each against its reference screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/automation.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path Scratch(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("zintar_art_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Runs the program of dir headless with the given input script; returns its state JSON.
nlohmann::json RunGame(const fs::path& dir, const fs::path& work, int ticks, const std::string& script,
                   const std::string& shots) {
    const fs::path state = work / "state.json", input = work / "input.txt";
    std::ofstream(input) << script;
    const std::string cmd = "cd '" + dir.string() + "' && env QUINTET_HEADLESS=1 QUINTET_FAST=1 QUINTET_SEED=1 QUINTET_TICKS=" +
                            std::to_string(ticks) + " QUINTET_INPUT='" + input.string() + "' QUINTET_STATE='" + state.string() +
                            "'" + (shots.empty() ? "" : " QUINTET_SHOT='" + shots + "'") + " ./zintar >'" +
                            (work / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(state);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// Exact comparison (software drawing); QUINTET_UPDATE_REFS=1 writes the reference instead.
void ExpectSameAsReference(const fs::path& shot, const std::string& name) {
    const fs::path ref = fs::path(Env("QUINTET_SOURCE_DIR")) / "zintar" / "tests" / "ref" / name;
    if (Env("QUINTET_UPDATE_REFS") == "1") fs::copy_file(shot, ref, fs::copy_options::overwrite_existing);
    std::vector<uint32_t> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_TRUE(host::read_png(shot.string(), a, aw, ah)) << shot;
    ASSERT_TRUE(host::read_png(ref.string(), b, bw, bh)) << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    EXPECT_EQ(differ, 0u) << name << ": " << differ << " pixels differ";
}

class Art : public ::testing::Test {
protected:
    void SetUp() override {
        run_dir = Env("QUINTET_RUN_DIR");
        if (run_dir.empty() || !fs::exists(run_dir / "zintar")) GTEST_SKIP() << "no run folder";
    }
    fs::path run_dir;
};

// Hopping right from the start (the fastest a player can go) crosses the meadow and the chasm
// untouched and unnoticed; the first monster, standing with its back turned past the chasm,
// is shot down there while the ones further on come running.
TEST_F(Art, TheFirstFightComesAfterTheChasm) {
    const fs::path work = Scratch("fight");
    const std::string hop = "1 key down RIGHT\n1 key down UP\n225 key up UP\n225 key up RIGHT\n";
    const auto quiet = RunGame(run_dir, work, 240, hop, "");
    ASSERT_TRUE(quiet.is_object());
    const auto& c = quiet["Creatures"];
    ASSERT_GE(c.size(), 41u);
    EXPECT_EQ(c[0]["Health"], 100);
    EXPECT_GT(c[0]["X"].get<double>(), 740.0);  // over the chasm at x 656..751
    int alerted = 0;
    for (size_t i = 1; i < c.size(); ++i) alerted += c[i]["Alerted"].get<int>();
    EXPECT_LE(alerted, 1);  // at most the one on the hill ahead has seen the player land

    const auto fight = RunGame(run_dir, work, 380, hop + "230 mouse move 528 292\n240 mouse down left\n",
                           "330:" + (work / "firstfight.png").string());
    ASSERT_TRUE(fight.is_object());
    const auto& f = fight["Creatures"];
    EXPECT_EQ(f[1]["Alive"], 0);  // the first monster
    EXPECT_EQ(f[0]["Alive"], 1);
    EXPECT_GE(f[0]["Health"].get<int>(), 40);
    ExpectSameAsReference(work / "firstfight.png", "firstfight.png");
    fs::remove_all(work);
}

// The player put somewhere else in a copy of the level, to look at the deep ground.
TEST_F(Art, DeepGroundAndShaft) {
    const fs::path work = Scratch("deep");
    const fs::path copy = work / "run";
    fs::copy(run_dir, copy, fs::copy_options::recursive);
    const fs::path level = copy / "Levels" / "Level1.lev";
    std::string bytes;
    {
        std::ifstream in(level, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 151365u);
    const struct {
        float x, y;
        const char* ref;
    } views[] = {{1900, 2200, "underground.png"}, {700, 1600, "shaft.png"}};
    for (const auto& v : views) {
        std::memcpy(&bytes[151356], &v.x, 4);  // the man's record: kind, x, y, facing
        std::memcpy(&bytes[151360], &v.y, 4);
        std::ofstream(level, std::ios::binary | std::ios::trunc) << bytes;
        const fs::path shot = work / v.ref;
        RunGame(copy, work, 4, "", "3:" + shot.string());
        ExpectSameAsReference(shot, v.ref);
    }
    fs::remove_all(work);
}

}  // namespace
