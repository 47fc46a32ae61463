// A game's pad table driven through a software pad in a window of its own: which keys and
// mouse buttons each pad input reaches the game as, and where the right stick moves the pointer.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/gamepad.h"
#include "host/virtual_pad.h"
#include "host/window.h"

namespace scenario {

class PadCheck {
  public:
    // Puts the table in force and opens the window and the pad; ready() is false, with
    // error(), when either cannot be had. Everything is undone on destruction.
    explicit PadCheck(const host::GamepadMap* map, host::WindowDesc desc = {});
    ~PadCheck();
    PadCheck(const PadCheck&) = delete;
    PadCheck& operator=(const PadCheck&) = delete;

    bool ready() const { return window_ && pad_; }
    const std::string& error() const { return error_; }
    host::Window& window() { return *window_; }
    host::VirtualPad& pad() { return *pad_; }

    // Every pad input pressed and let go once. Each key it gives, as `key` turns the
    // virtual-key code into what the game reads (the code itself when null), must be one of
    // `reads`; the keys reached and all mouse buttons pressed come back.
    struct Sweep {
        std::set<int> keys;
        std::vector<host::MouseButton> buttons;
    };
    Sweep sweep(const std::set<int>& reads, int (*key)(int vk) = nullptr);

    // The keys one input gives.
    std::vector<int> keys_of(host::PadInput in);

    // Where the pointer is after the right stick was held at (sx, sy) for about 100 ms of
    // polling, starting from (x, y).
    struct Point {
        int x = 0, y = 0;
    };
    Point pointer_after_right_stick(int sx, int sy, Point from);

  private:
    std::string error_;
    std::unique_ptr<host::Window> window_;
    std::unique_ptr<host::VirtualPad> pad_;
};

}  // namespace scenario
