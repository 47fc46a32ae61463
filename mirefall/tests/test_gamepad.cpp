// The 3D collector's pad table through a software pad: only keys its window procedure reads,
// and all the ones play and the menus need.
#include <gtest/gtest.h>

#include <set>

#include "gl/GamepadMap.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace {

TEST(MirefallGamepad, EveryKeyTheGameReadsAndNoOther) {
    host::set_gamepad_map(&mirefall::gl::MirefallGamepad());
    host::WindowDesc d;
    d.vsync = false;
    std::string err;
    auto window = host::Window::create(d, &err);
    ASSERT_NE(window, nullptr) << err;
    auto pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    // Roll, turn, jump; menu up, down, choose, back.
    const std::set<int> reads = {38, 37, 39, 32, 40, 13, 27};
    std::set<int> reached;
    for (int i = 0; i <= int(host::PadInput::RightTrigger); ++i) {
        const auto got = pad->press_and_release(*window, host::PadInput(i));
        for (int vk : got.keys) {
            EXPECT_TRUE(reads.count(vk))
                << host::pad_input_name(host::PadInput(i)) << " presses " << vk;
            reached.insert(vk);
        }
        EXPECT_TRUE(got.buttons.empty());
    }
    EXPECT_EQ(reached, reads);
    // Jumping never also chooses a menu entry: the game starts with Enter taken from the pad.
    EXPECT_EQ(pad->press_and_release(*window, host::PadInput::A).keys, (std::vector<int>{32}));
    pad.reset();
    window.reset();
    host::set_gamepad_map(nullptr);
}

}  // namespace
