// The shooter's pad table through a software pad: run, jump and quit keys, the trigger shoots
// and the right stick aims.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "engine/GamepadMap.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace {

TEST(ZintarGamepad, RunJumpQuitShootAndAim) {
    host::set_gamepad_map(&engine::ZintarGamepad());
    host::WindowDesc d;
    d.logical_w = 800;
    d.logical_h = 600;
    d.backend = host::Backend::Renderer;
    d.vsync = false;
    std::string err;
    auto window = host::Window::create(d, &err);
    ASSERT_NE(window, nullptr) << err;
    auto pad = host::VirtualPad::attach(&err);
    ASSERT_NE(pad, nullptr) << err;
    const std::set<int> reads = {37, 39, 38, 27};  // left, right, jump, quit
    std::set<int> reached;
    int shoots = 0;
    for (int i = 0; i <= int(host::PadInput::RightTrigger); ++i) {
        const auto got = pad->press_and_release(*window, host::PadInput(i));
        for (int vk : got.keys) {
            EXPECT_TRUE(reads.count(vk))
                << host::pad_input_name(host::PadInput(i)) << " presses " << vk;
            reached.insert(vk);
        }
        for (host::MouseButton b : got.buttons) {
            EXPECT_EQ(b, host::MouseButton::Left);  // the game shoots with the left button
            ++shoots;
        }
    }
    EXPECT_EQ(reached, reads);
    EXPECT_EQ(shoots, 2);  // the right trigger and the right shoulder
    // The right stick moves the aim up and to the left.
    pad->right_stick(-32767, -32767);
    int x = 400, y = 300;
    for (int i = 0; i < 10; ++i) {
        host::Event e;
        while (window->poll_event(e))
            if (e.type == host::EventType::MouseMove) x = e.x, y = e.y;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LT(x, 400);
    EXPECT_LT(y, 300);
    pad.reset();
    window.reset();
    host::set_gamepad_map(nullptr);
}

}  // namespace
