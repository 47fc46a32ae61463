// A pad that exists only in software (SDL's virtual joystick), for tests of the gamepad tables.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/events.h"
#include "host/gamepad.h"

namespace host {

class Window;

// Plugged in on attach, pulled out when destroyed; its presses reach visible windows as a
// real pad's do when they next poll (unfocused ones too, as the tests' windows are).
class VirtualPad {
  public:
    static std::unique_ptr<VirtualPad> attach(std::string* error = nullptr);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Buttons and d-pad; sticks pushed all the way that side; triggers pulled fully.
    void set(PadInput in, bool down);
    // Raw stick and trigger values (-32768..32767; triggers 0..32767).
    void left_stick(int x, int y);
    void right_stick(int x, int y);
    void triggers(int left, int right);

    // Presses one input, lets it go, and returns what the window received of it: the keys
    // (virtual-key codes) and mouse buttons that went down.
    struct Pressed {
        std::vector<int> keys;
        std::vector<MouseButton> buttons;
    };
    Pressed press_and_release(Window& window, PadInput in);

    struct Impl;

  private:
    explicit VirtualPad(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
