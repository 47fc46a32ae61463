// The platformer's pad table through a software pad: it presses only the keys the game polls
// (by their scan codes), A and the right trigger click, and the right stick moves the pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "host/keys.h"
#include "host/virtual_pad.h"
#include "host/window.h"
#include "pack/GamepadMap.h"

namespace {

TEST(KroboGamepad, WalkJumpClimbKnifeMenuAndPointer) {
    host::set_gamepad_map(&pack::KroboGamepad());
    host::WindowDesc d;
    d.logical_w = 640;
    d.logical_h = 480;
    d.backend = host::Backend::Renderer;
    d.vsync = false;
    std::string err;
    auto window = host::Window::create(d, &err);
    ASSERT_NE(window, nullptr) << err;
    auto pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    // Left, Right, Up, Down, Space, Escape as the game polls them.
    const std::set<int> reads = {203, 205, 200, 208, 57, 1};
    std::set<int> reached;
    int clicks = 0;
    for (int i = 0; i <= int(host::PadInput::RightTrigger); ++i) {
        const auto got = pad->press_and_release(*window, host::PadInput(i));
        for (int vk : got.keys) {
            const int scan = host::dik_from_vk(vk);
            EXPECT_TRUE(reads.count(scan))
                << host::pad_input_name(host::PadInput(i)) << " presses " << vk;
            reached.insert(scan);
        }
        for (host::MouseButton b : got.buttons) {
            EXPECT_EQ(b, host::MouseButton::Left);  // the menu buttons take the left button
            ++clicks;
        }
    }
    EXPECT_EQ(reached, reads);
    EXPECT_EQ(clicks, 2);  // A and the right trigger
    pad->right_stick(32767, 32767);
    int x = 320, y = 240;
    for (int i = 0; i < 10; ++i) {
        host::Event e;
        while (window->poll_event(e))
            if (e.type == host::EventType::MouseMove) x = e.x, y = e.y;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(x, 320);
    EXPECT_GT(y, 240);
    pad.reset();
    window.reset();
    host::set_gamepad_map(nullptr);
}

}  // namespace
