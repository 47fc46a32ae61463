// The scroller's pad table through a software pad: it presses only keys the form reads, and
// every key the game needs is on the pad.
#include <gtest/gtest.h>

#include <set>

#include "forms/GamepadMap.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace {

TEST(SprintalGamepad, EveryKeyTheGameReadsAndNoOther) {
    host::set_gamepad_map(&forms::SprintalGamepad());
    host::WindowDesc d;
    d.vsync = false;
    std::string err;
    auto window = host::Window::create(d, &err);
    ASSERT_NE(window, nullptr) << err;
    auto pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    // Walk, jump, the menu, the panel, full screen.
    const std::set<int> reads = {37, 39, 38, 40, 32, 13, 27, 17, 'F'};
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
    // A is the jump in play and the choice in the menu at once.
    EXPECT_EQ(pad->press_and_release(*window, host::PadInput::A).keys, (std::vector<int>{32, 13}));
    pad.reset();
    window.reset();
    host::set_gamepad_map(nullptr);
}

}  // namespace
