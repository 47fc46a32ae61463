// The level as a new player meets it: a quiet start, the first fight a few seconds in, and the
// look of the deep ground and the shafts, each against its reference screenshot.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

scenario::RunOptions Options(uint64_t ticks, const std::string& script) {
    scenario::RunOptions o;
    o.game = "zintar";
    o.ticks = ticks;
    o.seed = 1;
    o.script = script;
    return o;
}

class Art : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(scenario::run_dir() / "zintar")) GTEST_SKIP() << "no run folder";
    }
};

// Hopping right from the start (the fastest a player can go) crosses the meadow and the chasm
// untouched and unnoticed; the first monster, standing with its back turned past the chasm,
// is shot down there while the ones further on come running.
TEST_F(Art, TheFirstFightComesAfterTheChasm) {
    const std::string hop = "1 key down RIGHT\n1 key down UP\n225 key up UP\n225 key up RIGHT\n";
    const auto quiet = scenario::run_game(Options(240, hop));
    ASSERT_EQ(quiet.exit_code, 0) << quiet.describe();
    const auto& c = quiet.state["Creatures"];
    ASSERT_GE(c.size(), 35u);
    EXPECT_EQ(c[0]["Health"], 100);
    EXPECT_GT(c[0]["X"].get<double>(), 740.0);  // over the chasm at x 656..751
    int alerted = 0;
    for (size_t i = 1; i < c.size(); ++i) alerted += c[i]["Alerted"].get<int>();
    EXPECT_LE(alerted, 1);  // at most the one on the hill ahead has seen the player land

    auto o = Options(380, hop + "230 mouse move 528 292\n240 mouse down left\n");
    o.shots = {{330, "firstfight.png"}};
    const auto fight = scenario::run_game(o);
    ASSERT_EQ(fight.exit_code, 0) << fight.describe();
    const auto& f = fight.state["Creatures"];
    EXPECT_EQ(f[1]["Alive"], 0);  // the first monster
    EXPECT_EQ(f[0]["Alive"], 1);
    EXPECT_GE(f[0]["Health"].get<int>(), 40);
    EXPECT_TRUE(scenario::matches_reference(
        fight.shots[0], scenario::source_path("zintar/tests/ref/firstfight.png")));
}

// The player put somewhere else in a copy of the level, to look at the deep ground.
TEST_F(Art, DeepGroundAndShaft) {
    scenario::RunFolder copy;
    std::string bytes;
    {
        std::ifstream in(copy / "Levels/Level1.lev", std::ios::binary);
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
        copy.write("Levels/Level1.lev", bytes);
        auto o = Options(4, "");
        o.run_dir = copy.path();
        o.shots = {{3, v.ref}};
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        EXPECT_TRUE(scenario::matches_reference(
            r.shots[0], scenario::source_path(std::string("zintar/tests/ref/") + v.ref)));
    }
}

}  // namespace
