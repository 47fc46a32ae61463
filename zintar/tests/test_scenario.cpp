// Whole-game runs of the real program, headless on the virtual clock, with scripted input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/automation.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string output;
    nlohmann::json state;
};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path TempDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("zintar_scenario_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Runs the program in dir with the automation variables (all paths are our own temp files).
RunResult RunGame(const fs::path& dir, const std::string& vars, const fs::path& work) {
    RunResult r;
    const fs::path state = work / "state.json";
    const std::string cmd = "cd '" + dir.string() + "' && env QUINTET_HEADLESS=1 QUINTET_FAST=1 QUINTET_SEED=1 QUINTET_STATE='" +
                            state.string() + "' " + vars + " ./zintar 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(state);
    if (in) r.state = nlohmann::json::parse(in, nullptr, false);
    return r;
}

// Compares a screenshot with its reference (ZINTAR_UPDATE_REFS=1 writes the reference).
void ExpectLikeReference(const fs::path& shot, const std::string& ref_name) {
    const fs::path ref = fs::path(Env("QUINTET_SOURCE_DIR")) / "zintar" / "tests" / "ref" / ref_name;
    if (Env("ZINTAR_UPDATE_REFS") == "1") {
        fs::create_directories(ref.parent_path());
        fs::copy_file(shot, ref, fs::copy_options::overwrite_existing);
    }
    std::vector<uint32_t> a, b;
    int aw = 0, ah = 0, bw = 0, bh = 0;
    ASSERT_TRUE(host::read_png(shot.string(), a, aw, ah)) << shot;
    ASSERT_TRUE(host::read_png(ref.string(), b, bw, bh)) << ref;
    ASSERT_EQ(aw, bw);
    ASSERT_EQ(ah, bh);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) ++differ;
    EXPECT_EQ(differ, 0u) << ref_name << ": " << differ << " pixels differ";
}

class Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        run_dir = Env("QUINTET_RUN_DIR");
        if (run_dir.empty() || !fs::exists(run_dir / "zintar")) GTEST_SKIP() << "no run folder";
    }
    fs::path run_dir;
};

TEST_F(Scenario, StartsStraightIntoTheLevel) {
    const fs::path work = TempDir("start");
    const auto r = RunGame(run_dir, "QUINTET_TICKS=12 QUINTET_SHOT=10:'" + (work / "start.png").string() + "'", work);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(r.state["TickCount"], 12);
    EXPECT_EQ(r.state["StepsPerTick"], 35);  // automation reports 60 frames per second
    EXPECT_EQ(r.state["MouseX"], 0);
    EXPECT_EQ(r.state["CameraX"], 0);
    const auto& c = r.state["Creatures"];
    ASSERT_GE(c.size(), 41u);
    EXPECT_EQ(c[0]["Kind"], 1);
    EXPECT_EQ(c[0]["Health"], 100);
    EXPECT_EQ(c[0]["Alive"], 1);
    EXPECT_EQ(c[0]["VY"], 0.0);  // standing on the ground
    EXPECT_EQ(r.state["CameraY"], int(c[0]["Y"].get<double>()) - 300);
    int monsters = 0;
    for (const auto& m : c) monsters += m["Kind"] == 2;
    EXPECT_GE(monsters, 40);
    ExpectLikeReference(work / "start.png", "start.png");
}

TEST_F(Scenario, BulletsKillTheFirstMonsterWithABurst) {
    const fs::path work = TempDir("fight");
    std::ofstream(work / "fight.txt") << "# aim at the first monster and hold fire\n"
                                         "1 mouse move 392 262\n2 mouse down left\n300 mouse up left\n";
    const auto r = RunGame(run_dir,
                           "QUINTET_TICKS=119 QUINTET_INPUT='" + (work / "fight.txt").string() + "' QUINTET_SHOT=118:'" +
                               (work / "fight.png").string() + "'",
                           work);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(r.state["MouseX"], 392);
    const auto& c = r.state["Creatures"];
    EXPECT_EQ(c[1]["Alive"], 0);
    EXPECT_EQ(c[1]["Health"], 0);
    EXPECT_EQ(c[0]["Alive"], 1);
    EXPECT_GE(r.state["ParticlesActive"].get<int>(), 20);  // blood and pieces still flying
    EXPECT_EQ(c[0]["Health"], 100);  // shot from afar: it never reached the player
    EXPECT_EQ(c[2]["Alerted"], 0);   // the next one looks the other way
    ExpectLikeReference(work / "fight.png", "fight.png");
}

TEST_F(Scenario, EscapeEndsTheProgramAfterThatTick) {
    const fs::path work = TempDir("escape");
    std::ofstream(work / "esc.txt") << "5 key down ESCAPE\n";
    const auto r = RunGame(run_dir, "QUINTET_TICKS=1000 QUINTET_INPUT='" + (work / "esc.txt").string() + "'", work);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.state["TickCount"], 6);
}

TEST_F(Scenario, MissingLevelStopsWithAnErrorNamingTheFile) {
    const fs::path work = TempDir("missing");
    const fs::path copy = work / "run";
    fs::copy(run_dir, copy, fs::copy_options::recursive);
    fs::remove(copy / "Levels" / "Level1.lev");
    const auto r = RunGame(copy, "QUINTET_TICKS=5", work);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.output.find("Level1.lev"), std::string::npos) << r.output;
    // A short file is refused the same way.
    std::ofstream(copy / "Levels" / "Level1.lev", std::ios::binary) << std::string(1000, '\0');
    const auto s = RunGame(copy, "QUINTET_TICKS=5", work);
    EXPECT_NE(s.code, 0);
    EXPECT_NE(s.output.find("too short"), std::string::npos) << s.output;
}

}  // namespace
