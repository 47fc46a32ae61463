// QUINTET_HEADLESS=1, =true, =yes (any case) run a game the same way: headless with no
// display and no sound device, the same state at the end. "true" once opened the sound
// device (here SDL's disk driver, which leaves a file), because the mixer read only "1".
#include <gtest/gtest.h>

#include "scenario.h"

TEST(HeadlessSpellings, EverySpellingRunsKroboTheSameWayWithoutASoundDevice) {
    nlohmann::json first;
    for (const char* spelling : {"1", "true", "yes", "TRUE", "Yes"}) {
        SCOPED_TRACE(spelling);
        scenario::RunOptions o;
        o.game = "krobo";
        o.ticks = 120;
        o.seed = 1;
        o.work_dir = scenario::temp_dir("spelling");
        const auto audio = o.work_dir / "audio.raw";
        o.headless = false;  // the variable alone, in the spelling under test
        o.env = {{"QUINTET_HEADLESS", spelling},
                 {"SDL_AUDIODRIVER", "disk"},
                 {"SDL_DISKAUDIOFILE", audio.string()}};
        o.unset = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
        const auto r = scenario::run_game(o);
        ASSERT_EQ(r.exit_code, 0) << r.describe();
        ASSERT_TRUE(r.state.is_object()) << r.describe();
        EXPECT_FALSE(std::filesystem::exists(audio)) << "the sound device was opened";
        if (first.is_null())
            first = r.state;
        else
            EXPECT_EQ(r.state, first);
    }
}
