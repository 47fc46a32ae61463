// A game's pad table driven through a software pad in a window of its own.
#include "pad_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace scenario {

PadCheck::PadCheck(const host::GamepadMap* map, host::WindowDesc desc) {
    host::set_gamepad_map(map);
    desc.vsync = false;
    window_ = host::Window::create(desc, &error_);
    if (window_) pad_ = host::VirtualPad::attach(&error_);
}

PadCheck::~PadCheck() {
    pad_.reset();
    window_.reset();
    host::set_gamepad_map(nullptr);
}

PadCheck::Sweep PadCheck::sweep(const std::set<int>& reads, int (*key)(int vk)) {
    Sweep s;
    for (int i = 0; i <= int(host::PadInput::RightTrigger); ++i) {
        const auto got = pad_->press_and_release(*window_, host::PadInput(i));
        for (int vk : got.keys) {
            const int k = key ? key(vk) : vk;
            EXPECT_TRUE(reads.count(k))
                << host::pad_input_name(host::PadInput(i)) << " presses " << vk;
            s.keys.insert(k);
        }
        s.buttons.insert(s.buttons.end(), got.buttons.begin(), got.buttons.end());
    }
    return s;
}

std::vector<int> PadCheck::keys_of(host::PadInput in) {
    return pad_->press_and_release(*window_, in).keys;
}

PadCheck::Point PadCheck::pointer_after_right_stick(int sx, int sy, Point from) {
    pad_->right_stick(sx, sy);
    for (int i = 0; i < 10; ++i) {
        host::Event e;
        while (window_->poll_event(e))
            if (e.type == host::EventType::MouseMove) from = {e.x, e.y};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return from;
}

}  // namespace scenario
