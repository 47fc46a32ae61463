// The platformer's pad table through a software pad: it presses only the keys the game polls
// (by their scan codes), A and the right trigger click, and the right stick moves the pointer.
#include <gtest/gtest.h>

#include "host/keys.h"
#include "pack/GamepadMap.h"
#include "pad_check.h"

namespace {

TEST(KroboGamepad, WalkJumpClimbKnifeMenuAndPointer) {
    host::WindowDesc d;
    d.logical_w = 640;
    d.logical_h = 480;
    d.backend = host::Backend::Renderer;
    scenario::PadCheck check(&pack::KroboGamepad(), d);
    ASSERT_TRUE(check.ready()) << check.error();
    // Left, Right, Up, Down, Space, Escape as the game polls them.
    const std::set<int> reads = {203, 205, 200, 208, 57, 1};
    const auto got = check.sweep(reads, [](int vk) { return host::dik_from_vk(vk); });
    EXPECT_EQ(got.keys, reads);
    for (host::MouseButton b : got.buttons)
        EXPECT_EQ(b, host::MouseButton::Left);  // the menu buttons take the left button
    EXPECT_EQ(got.buttons.size(), 2u);          // A and the right trigger
    const auto pointer = check.pointer_after_right_stick(32767, 32767, {320, 240});
    EXPECT_GT(pointer.x, 320);
    EXPECT_GT(pointer.y, 240);
}

}  // namespace
