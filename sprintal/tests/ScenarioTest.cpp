// The whole program run headless through its automation variables: play-through, screens,
// bad data files and bad automation values.
#include <fstream>

#include "Sandbox.h"
#include "scenario.h"

using namespace sprintal_test;

namespace {

scenario::RunOptions Sprintal(const std::string& script, uint64_t ticks) {
    scenario::RunOptions o;
    o.game = "sprintal";
    o.script = script;
    o.ticks = ticks;
    return o;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(SprintalScenario, ScriptedPlayThroughFromNewGameReachesTheSecondBo) {
    const auto r =
        scenario::run_game(Sprintal(Slurp(SourceDir() / "sprintal/tests/playthrough.txt"), 2100));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    ASSERT_TRUE(r.state.is_object()) << r.describe();
    EXPECT_TRUE(r.state["ReachedGoal"].get<bool>()) << r.state.dump();
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_EQ(r.state["CarrotsLeft"], 0);
    EXPECT_EQ(r.state["MushroomsLeft"], 0);
    EXPECT_EQ(r.state["Size"], 7);
}

TEST(SprintalScenario, MenuHelpAndPlayScreensMatchTheirReferences) {
    auto o = Sprintal(
        "5 key down UP\n6 key up UP\n7 key down RETURN\n8 key up RETURN\n"
        "11 key down ESCAPE\n12 key up ESCAPE\n13 key down DOWN\n"
        "14 key up DOWN\n15 key down RETURN\n16 key up RETURN\n"
        "17 key down RIGHT\n",
        91);
    o.shots = {{3, "menu.png"}, {9, "help.png"}, {90, "play.png"}};
    const auto r = scenario::run_game(o);
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_GT(r.state["BoX"].get<int>(), 0);
    EXPECT_EQ(r.state["MenuChoice"], 0);
    EXPECT_TRUE(
        scenario::matches_reference(r.shots[0], SourceDir() / "sprintal/tests/ref/menu.png"));
    EXPECT_TRUE(
        scenario::matches_reference(r.shots[1], SourceDir() / "sprintal/tests/ref/help.png"));
    EXPECT_TRUE(
        scenario::matches_reference(r.shots[2], SourceDir() / "sprintal/tests/ref/play.png"));
}

TEST(SprintalScenario, TicksCountInTheMenuAndEscStartsPlay) {
    const auto r = scenario::run_game(
        Sprintal("40 key down ESCAPE\n41 key up ESCAPE\n41 key down RIGHT\n", 50));
    ASSERT_EQ(r.exit_code, 0) << r.describe();
    EXPECT_TRUE(r.state["InGame"].get<bool>());
    EXPECT_EQ(r.state["BoX"], 27);  // ticks 41..49 walk
}

TEST(SprintalScenario, MissingLevelFileStopsStartUpWithAnErrorNamingIt) {
    scenario::RunFolder copy;
    copy.remove("data/levels/level.txt");
    auto o = Sprintal("", 5);
    o.run_dir = copy.path();
    const auto r = scenario::run_game(o);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.stderr_text.find("data/levels/level.txt"), std::string::npos) << r.stderr_text;
}

// Each data file replaced by each kind of bad file: a message naming it and a clean end (the
// level is needed; a picture the game cannot read leaves that picture empty, as before).
TEST(SprintalScenario, BadDataFilesEndCleanlyWithAMessage) {
    for (const char* file : {"data/levels/level.txt", "data/images/bo/1.bmp"}) {
        for (auto kind : scenario::kAllBadFiles) {
            SCOPED_TRACE(std::string(file) + " as " + scenario::bad_file_name(kind));
            scenario::RunFolder copy;
            copy.spoil(file, kind);
            auto o = Sprintal("3 key down RETURN\n4 key up RETURN\n", 10);
            o.run_dir = copy.path();
            o.timeout_ms = 20000;
            EXPECT_TRUE(scenario::ended_cleanly_naming(scenario::run_game(o), file, kind));
        }
    }
}

TEST(SprintalScenario, BadAutomationValuesEndWithExitCodeTwo) {
    const auto cases = scenario::bad_automation_cases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        auto o = Sprintal("", 5);
        o.env = c.env;
        const auto r = scenario::run_game(o);
        EXPECT_EQ(r.exit_code, 2) << r.describe();
        EXPECT_NE(r.stderr_text.find(c.named), std::string::npos) << r.stderr_text;
    }
}

// --fullscreen reaches the game as its own F key, scripted or not (the key host presses for it
// was once dropped with the real input when a script drove the game). Host presses it for a
// window it shows: the run has one, on SDL's offscreen driver.
TEST(SprintalScenario, FullscreenOptionHoldsWithAndWithoutAScript) {
    for (const char* script : {"", "2 key down DOWN\n3 key up DOWN\n"}) {
        SCOPED_TRACE(*script ? "scripted" : "no script");
        auto o = Sprintal(script, 5);
        o.headless = false;
        o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
        o.args = {"--fullscreen"};
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_TRUE(r.state["FullScreen"].get<bool>()) << r.state.dump();
        EXPECT_EQ(r.state["MenuChoice"], *script ? 1 : 0);  // the script's key came through
    }
    auto o = Sprintal("2 key down DOWN\n3 key up DOWN\n", 5);
    o.headless = false;
    o.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
    o.args = {"--windowed"};
    EXPECT_FALSE(scenario::run_game(o).state["FullScreen"].get<bool>());
}
