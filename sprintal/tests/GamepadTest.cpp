// The scroller's pad table through a software pad: it presses only keys the form reads, and
// every key the game needs is on the pad.
#include <gtest/gtest.h>

#include "forms/GamepadMap.h"
#include "pad_check.h"

namespace {

TEST(SprintalGamepad, EveryKeyTheGameReadsAndNoOther) {
    scenario::PadCheck check(&forms::SprintalGamepad());
    ASSERT_TRUE(check.ready()) << check.error();
    // Walk, jump, the menu, the panel, full screen.
    const std::set<int> reads = {37, 39, 38, 40, 32, 13, 27, 17, 'F'};
    const auto got = check.sweep(reads);
    EXPECT_TRUE(got.buttons.empty());
    EXPECT_EQ(got.keys, reads);
    // A is the jump in play and the choice in the menu at once.
    EXPECT_EQ(check.keys_of(host::PadInput::A), (std::vector<int>{32, 13}));
}

}  // namespace
