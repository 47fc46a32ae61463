// The level as a new player meets it: a quiet start, a first fight with one monster at a time,
// and the look of the deep ground and the shafts, each against its reference screenshot.
#include <gtest/gtest.h>

#include <cmath>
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

// The first fight: the three monsters on the hill before the chasm stand with their backs to
// the start. One shot turns the first; it charges and is shot down, one at a time.
TEST_F(Art, TheFirstFightIsOneMonsterAtATime) {
    auto o = Options(300,
                     "1 key down RIGHT\n1 key down UP\n70 key up UP\n70 key up RIGHT\n"
                     "100 mouse move 424 262\n110 mouse down left\n");
    o.shots = {{200, "firstfight.png"}};
    const auto fight = scenario::run_game(o);
    ASSERT_EQ(fight.exit_code, 0) << fight.describe();
    const auto& f = fight.state["Creatures"];
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f[1]["Alive"], 0);  // the first monster
    EXPECT_EQ(f[0]["Alive"], 1);
    EXPECT_GE(f[0]["Health"].get<int>(), 40);
    EXPECT_EQ(f[3]["Alerted"], 0);  // the third has not turned yet
    EXPECT_TRUE(scenario::matches_reference(
        fight.shots[0], scenario::source_path("zintar/tests/ref/firstfight.png")));
}

// A player who only runs (right and jump held) is not run down in the first 15 seconds in most
// games: whatever chases him from the hill mostly falls into the chasm, and the ground after it
// is empty up to the climb. One who stands still at the start is never reached.
TEST_F(Art, ARunnerOutlivesTheFirstFifteenSecondsAndTheStartIsQuiet) {
    int alive = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        auto o = Options(1500, "1 key down RIGHT\n1 key down UP\n");
        o.seed = seed;
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        alive += r.state["Creatures"][0]["Alive"].get<int>();
    }
    EXPECT_GE(alive, 4);
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        auto o = Options(1000, "");
        o.seed = seed;
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        const auto& c = r.state["Creatures"];
        EXPECT_EQ(c[0]["Health"], 100) << "seed " << seed;
        const double px = c[0]["X"].get<double>(), py = c[0]["Y"].get<double>();
        for (size_t i = 1; i < c.size(); ++i) {
            EXPECT_EQ(c[i]["Alerted"], 0) << "seed " << seed << ", monster " << i;
            EXPECT_GT(std::hypot(c[i]["X"].get<double>() - px, c[i]["Y"].get<double>() - py), 300.0)
                << "seed " << seed << ", monster " << i;
        }
    }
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
