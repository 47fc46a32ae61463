// The shooter's pad table through a software pad: it presses only keys the board and menus
// read, and every one of them is on the pad.
#include <gtest/gtest.h>

#include "GamepadMap.h"
#include "pad_check.h"

namespace {

TEST(VarkonGamepad, EveryKeyTheGameReadsAndNoOther) {
    scenario::PadCheck check(&varkon::VarkonGamepad());
    ASSERT_TRUE(check.ready()) << check.error();
    // Walk and jump, keypad 1 to 3 for the weapons, Enter and Esc for the menus and pause.
    const std::set<int> reads = {37, 39, 38, 40, 97, 98, 99, 13, 27};
    const auto got = check.sweep(reads);
    EXPECT_TRUE(got.buttons.empty());
    EXPECT_EQ(got.keys, reads);
    // A fires in play and chooses in the menus at once; the stick walks like the d-pad.
    EXPECT_EQ(check.keys_of(host::PadInput::A), (std::vector<int>{97, 13}));
    EXPECT_EQ(check.keys_of(host::PadInput::LeftStickLeft), (std::vector<int>{37}));
}

}  // namespace
