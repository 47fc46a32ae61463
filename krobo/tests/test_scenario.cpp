// Whole-program runs headless on the virtual clock: every shipped level played to its end,
// the editor building, saving and playing a level, screenshots, and bad start-up data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

std::string Script(const std::string& name) {
    std::ifstream in(scenario::source_path("krobo/tests/scripts/" + name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

scenario::RunOptions Krobo(uint64_t ticks, const std::string& script = "") {
    scenario::RunOptions o;
    o.game = "krobo";
    o.ticks = ticks;
    o.seed = 1;
    o.script = script;
    return o;
}

fs::path Ref(const std::string& name) {
    return scenario::source_path("krobo/tests/ref/" + name);
}

// Clicks a menu button at (x, y) at the given tick (down, then up two ticks later).
std::string ClickAt(int tick, int x, int y) {
    return std::to_string(tick) + " mouse move " + std::to_string(x) + " " + std::to_string(y) +
           "\n" + std::to_string(tick + 1) + " mouse down left\n" + std::to_string(tick + 3) +
           " mouse up left\n";
}

class Scenario : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(scenario::run_dir() / "krobo")) GTEST_SKIP() << "no run folder";
    }
    fs::path Run() const { return scenario::run_dir(); }
};

}  // namespace

constexpr int kShippedLevels = 8;

TEST_F(Scenario, EveryShippedLevelIsPlayedToItsEnd) {
    for (int n = 1; n <= kShippedLevels; ++n) {
        SCOPED_TRACE(n);
        scenario::RunFolder copy(Run());
        for (int k = 1; k <= kShippedLevels; ++k)
            if (k != n) copy.remove("data/maps/level" + std::to_string(k) + ".map");
        auto o = Krobo(20000, Script("level" + std::to_string(n) + ".txt"));
        o.run_dir = copy.path();
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_EQ(r.state["State"], "menu");
        EXPECT_EQ(r.state["LevelCount"], 1);
        EXPECT_EQ(r.state["LevelIndex"], 1);  // the end was passed, not the game lost
        EXPECT_GE(r.state["Lives"].get<int>(), 0);
        EXPECT_GT(r.state["TickCount"].get<int>(), 1000);
        EXPECT_EQ(r.state.count("Hero"), 0u);
    }
}

TEST_F(Scenario, ANewGamePlaysThroughEveryLevelToTheMenu) {
    auto o = Krobo(40000, Script("full_game.txt"));
    o.seed = 8;
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "menu");
    EXPECT_EQ(r.state["LevelCount"], kShippedLevels);
    EXPECT_EQ(r.state["LevelIndex"], kShippedLevels);
    EXPECT_GE(r.state["Lives"].get<int>(), 0);
    for (const auto& b : r.state["MenuButtons"])  // no "ПРОДОЛЖИТЬ" after the last level
        EXPECT_EQ(b["Active"].get<bool>(), b["Caption"] != "ПРОДОЛЖИТЬ" && b["Caption"] != "НАЗАД");
}

TEST_F(Scenario, MenuLevelAndCreditsLookAsBefore) {
    auto o = Krobo(260, "5 mouse move 320 200\n" + ClickAt(30, 320, 200) +
                            "200 key down ESCAPE\n201 key up ESCAPE\n" + ClickAt(230, 320, 273));
    o.shots = {{20, "menu.png"}, {150, "level.png"}, {215, "paused.png"}, {259, "credits.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "credits");
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("menu.png")));
    EXPECT_TRUE(scenario::matches_reference(r.shots[1], Ref("level.png")));
    EXPECT_TRUE(scenario::matches_reference(r.shots[2], Ref("paused.png")));
    EXPECT_TRUE(scenario::matches_reference(r.shots[3], Ref("credits.png")));
}

TEST_F(Scenario, EditorBuildsSavesAndThenPlaysALevel) {
    scenario::RunFolder copy(Run());
    for (int k = 1; k <= kShippedLevels; ++k)
        copy.remove("data/maps/level" + std::to_string(k) + ".map");
    auto o = Krobo(330, Script("editor.txt"));
    o.run_dir = copy.path();
    o.shots = {{174, "editor.png"}, {186, "save.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    ASSERT_TRUE(fs::exists(copy / "data/maps/built.map"));
    EXPECT_EQ(r.state["State"], "playing");
    EXPECT_EQ(r.state["LevelCount"], 1);
    EXPECT_EQ(r.state["MapWidth"], 20);
    ASSERT_TRUE(r.state.contains("Hero"));
    EXPECT_EQ(r.state["Hero"]["X"], 64.0);
    EXPECT_TRUE(r.state["Hero"]["OnGround"].get<bool>());  // on the floor built in the editor
    ASSERT_EQ(r.state["Enemies"].size(), 1u);
    EXPECT_EQ(r.state["Enemies"][0]["Kind"], 1);
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("editor.png")));
    EXPECT_TRUE(scenario::matches_reference(r.shots[1], Ref("save.png")));
}

TEST_F(Scenario, FallingForeverEndsInGameOver) {
    scenario::RunFolder copy(Run());
    for (int k = 2; k <= kShippedLevels; ++k)
        copy.remove("data/maps/level" + std::to_string(k) + ".map");
    // 20 x 30 cells and nothing to stand on: only the hero at (64, 100).
    const char map[] =
        "\x14\x00\x1e\x00\x1d\x00\x01\x00\x00\x00\x00\x01\x00"
        "\x40\x00\x00\x00\x64\x00\x00\x00\x00";
    copy.write("data/maps/level1.map", std::string(map, sizeof map - 1));
    // Walking right while falling, so the hero rises away from his start (with lives left a
    // rise passing within 3 pixels of it brings him back, as in the original).
    auto o = Krobo(2600, ClickAt(10, 320, 203) + "30 key down RIGHT\n");
    o.run_dir = copy.path();
    o.shots = {{2590, "gameover.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "gameOver");
    EXPECT_EQ(r.state["Lives"], -1);
    EXPECT_EQ(r.state["Score"], -1200);  // four deaths of 300 points
    EXPECT_TRUE(scenario::matches_reference(r.shots[0], Ref("gameover.png")));
}

TEST_F(Scenario, EscapeInTheMenuEndsTheProgram) {
    const auto r = scenario::run_game(Krobo(1000, "10 key down ESCAPE\n"));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["TickCount"], 11);
}

TEST_F(Scenario, NoLevelsLeaveTheMenuWithAMessage) {
    scenario::RunFolder copy(Run());
    for (int k = 1; k <= kShippedLevels; ++k)
        copy.remove("data/maps/level" + std::to_string(k) + ".map");
    auto o = Krobo(60, ClickAt(10, 320, 203));
    o.run_dir = copy.path();
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "menu");
    EXPECT_NE(r.stderr_text.find("data\\maps"), std::string::npos) << r.stderr_text;
}

TEST_F(Scenario, LevelWithoutAHeroIsRefusedByName) {
    scenario::RunFolder copy(Run());
    // 20 x 30, no records at all.
    copy.write("data/maps/level1.map",
               std::string("\x14\x00\x1e\x00\x1d\x00\x01\x00\x00\x00\x00\x00\x00", 13));
    auto o = Krobo(60, ClickAt(10, 320, 203));
    o.run_dir = copy.path();
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_EQ(r.state["State"], "menu");
    EXPECT_NE(r.stderr_text.find("level1.map"), std::string::npos) << r.stderr_text;
}

TEST_F(Scenario, BadStartUpDataStopsWithAMessage) {
    for (const char* file : {"data/resources.asdb", "data/particles/Death.pss"}) {
        for (auto kind : scenario::kAllBadFiles) {
            const bool preset = std::string(file).find(".pss") != std::string::npos;
            // A short or garbled preset is read as far as it goes; the game runs.
            const bool runs = preset && kind != scenario::BadFile::Folder &&
                              kind != scenario::BadFile::Fifo && kind != scenario::BadFile::DevZero;
            SCOPED_TRACE(std::string(file) + " as " + scenario::bad_file_name(kind));
            scenario::RunFolder copy(Run());
            copy.spoil(file, kind);
            auto o = Krobo(30);
            o.run_dir = copy.path();
            const auto r = scenario::run_game(o);
            ASSERT_FALSE(r.timed_out) << r.describe();
            EXPECT_EQ(r.signal, 0) << r.describe();
            if (runs) {
                EXPECT_EQ(r.exit_code, 0) << r.describe();
            } else {
                EXPECT_EQ(r.exit_code, 1) << r.describe();
                EXPECT_NE(r.stderr_text.find(preset ? "Death.pss" : "resources.asdb"),
                          std::string::npos)
                    << r.stderr_text;
            }
        }
    }
}

TEST_F(Scenario, BadMapsAndSoundsDoNotStopTheGame) {
    for (auto kind : scenario::kAllBadFiles) {
        SCOPED_TRACE(scenario::bad_file_name(kind));
        scenario::RunFolder copy(Run());
        copy.spoil("data/maps/level1.map", kind);
        copy.spoil("data/sounds/ow.wav", kind);
        const auto r = scenario::run_game([&] {
            auto o = Krobo(120, ClickAt(10, 320, 203));
            o.run_dir = copy.path();
            return o;
        }());
        ASSERT_FALSE(r.timed_out) << r.describe();
        EXPECT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_EQ(r.signal, 0);
    }
}
