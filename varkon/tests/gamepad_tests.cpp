// The shooter's pad table through a software pad: it presses only keys the board and menus
// read, and every one of them is on the pad.
#include <gtest/gtest.h>

#include <set>

#include "GamepadMap.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace {

TEST(VarkonGamepad, EveryKeyTheGameReadsAndNoOther) {
    host::set_gamepad_map(&varkon::VarkonGamepad());
    host::WindowDesc d;
    d.vsync = false;
    std::string err;
    auto window = host::Window::create(d, &err);
    ASSERT_NE(window, nullptr) << err;
    auto pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    // Walk and jump, keypad 1 to 3 for the weapons, Enter and Esc for the menus and pause.
    const std::set<int> reads = {37, 39, 38, 40, 97, 98, 99, 13, 27};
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
    // A fires in play and chooses in the menus at once; the stick walks like the d-pad.
    EXPECT_EQ(pad->press_and_release(*window, host::PadInput::A).keys, (std::vector<int>{97, 13}));
    EXPECT_EQ(pad->press_and_release(*window, host::PadInput::LeftStickLeft).keys,
              (std::vector<int>{37}));
    pad.reset();
    window.reset();
    host::set_gamepad_map(nullptr);
}

}  // namespace
