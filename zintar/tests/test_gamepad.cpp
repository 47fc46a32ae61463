// The shooter's pad table through a software pad: run, jump and quit keys, the trigger shoots
// and the right stick aims.
#include <gtest/gtest.h>

#include "engine/GamepadMap.h"
#include "pad_check.h"

namespace {

TEST(ZintarGamepad, RunJumpQuitShootAndAim) {
    host::WindowDesc d;
    d.logical_w = 800;
    d.logical_h = 600;
    d.backend = host::Backend::Renderer;
    scenario::PadCheck check(&engine::ZintarGamepad(), d);
    ASSERT_TRUE(check.ready()) << check.error();
    const std::set<int> reads = {37, 39, 38, 27};  // left, right, jump, quit
    const auto got = check.sweep(reads);
    EXPECT_EQ(got.keys, reads);
    for (host::MouseButton b : got.buttons)
        EXPECT_EQ(b, host::MouseButton::Left);  // the game shoots with the left button
    EXPECT_EQ(got.buttons.size(), 2u);          // the right trigger and the right shoulder
    // The right stick moves the aim up and to the left.
    const auto aim = check.pointer_after_right_stick(-32767, -32767, {400, 300});
    EXPECT_LT(aim.x, 400);
    EXPECT_LT(aim.y, 300);
}

}  // namespace
