// The 3D collector's pad table through a software pad: only keys its window procedure reads,
// and all the ones play and the menus need.
#include <gtest/gtest.h>

#include "gl/GamepadMap.h"
#include "pad_check.h"

namespace {

TEST(MirefallGamepad, EveryKeyTheGameReadsAndNoOther) {
    scenario::PadCheck check(&mirefall::gl::MirefallGamepad());
    ASSERT_TRUE(check.ready()) << check.error();
    // Roll, turn, jump; menu up, down, choose, back.
    const std::set<int> reads = {38, 37, 39, 32, 40, 13, 27};
    const auto got = check.sweep(reads);
    EXPECT_TRUE(got.buttons.empty());
    EXPECT_EQ(got.keys, reads);
    // Jumping never also chooses a menu entry: the game starts with Enter taken from the pad.
    EXPECT_EQ(check.keys_of(host::PadInput::A), (std::vector<int>{32}));
}

}  // namespace
