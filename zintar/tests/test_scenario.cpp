// Whole-game runs of the real program, headless on the virtual clock, with scripted input;
// bad data files and bad automation values.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

scenario::RunOptions Zintar(uint64_t ticks, const std::string& script = "") {
    scenario::RunOptions o;
    o.game = "zintar";
    o.ticks = ticks;
    o.seed = 1;
    o.script = script;
    return o;
}

fs::path Ref(const std::string& name) {
    return scenario::source_path("zintar/tests/ref/" + name);
}

class Scenario : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(scenario::run_dir() / "zintar")) GTEST_SKIP() << "no run folder";
    }
};

TEST_F(Scenario, StartsStraightIntoTheLevel) {
    auto o = Zintar(12);
    o.shots = {{10, "start.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    ASSERT_TRUE(r.state.is_object()) << r.describe();
    EXPECT_EQ(r.state["TickCount"], 12);
    EXPECT_EQ(r.state["StepsPerTick"], 35);  // automation reports 60 frames per second
    EXPECT_EQ(r.state["MouseX"], 0);
    EXPECT_EQ(r.state["CameraX"], 0);
    const auto& c = r.state["Creatures"];
    ASSERT_GE(c.size(), 27u);
    EXPECT_EQ(c[0]["Kind"], 1);
    EXPECT_EQ(c[0]["Health"], 100);
    EXPECT_EQ(c[0]["Alive"], 1);
    EXPECT_EQ(c[0]["VY"], 0.0);  // standing on the ground
    EXPECT_EQ(r.state["CameraY"], int(c[0]["Y"].get<double>()) - 300);
    int monsters = 0;
    for (const auto& m : c) monsters += m["Kind"] == 2;
    EXPECT_GE(monsters, 26);
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("start.png")));
}

TEST_F(Scenario, EscapeEndsTheProgramAfterThatTick) {
    const auto r = scenario::run_game(Zintar(1000, "5 key down ESCAPE\n"));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["TickCount"], 6);
}

TEST_F(Scenario, MissingLevelStopsWithAnErrorNamingTheFile) {
    scenario::RunFolder copy;
    copy.remove("Levels/Level1.lev");
    auto o = Zintar(5);
    o.run_dir = copy.path();
    const auto r = scenario::run_game(o);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.stderr_text.find("Level1.lev"), std::string::npos) << r.stderr_text;
    // A short file is refused the same way.
    copy.write("Levels/Level1.lev", std::string(1000, '\0'));
    const auto s = scenario::run_game(o);
    EXPECT_NE(s.exit_code, 0);
    EXPECT_NE(s.stderr_text.find("too short"), std::string::npos) << s.stderr_text;
}

// Each kind of data file replaced by each kind of bad file: a message naming it and a clean
// end. The level is needed (exit 1); a picture or the font the game cannot read draws nothing.
TEST_F(Scenario, BadDataFilesEndCleanlyWithAMessage) {
    for (const char* file : {"Levels/Level1.lev", "Images/man_r.tga", "Font.bmp", "Font.ofi"}) {
        for (auto kind : scenario::kAllBadFiles) {
            SCOPED_TRACE(std::string(file) + " as " + scenario::bad_file_name(kind));
            scenario::RunFolder copy;
            copy.spoil(file, kind);
            auto o = Zintar(10, "2 mouse move 392 262\n3 mouse down left\n");
            o.run_dir = copy.path();
            o.timeout_ms = 20000;
            EXPECT_TRUE(scenario::ended_cleanly_naming(scenario::run_game(o), file, kind));
        }
    }
}

TEST_F(Scenario, BadAutomationValuesEndWithExitCodeTwo) {
    const fs::path dir = scenario::temp_dir("zintar-bad");
    fs::create_directories(dir / "folder");
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        const char* named;
    };
    const Case cases[] = {
        {{{"QUINTET_SEED", "-1"}}, "QUINTET_SEED"},
        {{{"QUINTET_INPUT", (dir / "folder").string()}}, "QUINTET_INPUT"},
        {{{"QUINTET_STATE", (dir / "no/such/folder/state.json").string()}}, "QUINTET_STATE"},
        {{{"QUINTET_SHOT", "5:" + (dir / "no/such/folder/shot.png").string()}}, "QUINTET_SHOT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        auto o = Zintar(8);
        o.env = c.env;
        const auto r = scenario::run_game(o);
        EXPECT_EQ(r.exit_code, 2) << r.describe();
        EXPECT_NE(r.stderr_text.find(c.named), std::string::npos) << r.stderr_text;
    }
}

}  // namespace
