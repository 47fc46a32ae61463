// Keyboard by DirectInput scan codes and the mouse, polled once per logic tick: what is held
// now and what went down or up since the previous poll.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "host/events.h"

namespace pack {

class TKeyboard {
  public:
    void Event(const host::Event& e);  // from the window, between polls
    void Update();                     // the poll at the start of a tick
    bool Key(int scan) const { return Valid(scan) && held_[size_t(scan)]; }
    bool KeyPressed(int scan) const { return Valid(scan) && pressed_[size_t(scan)]; }
    bool KeyReleased(int scan) const { return Valid(scan) && released_[size_t(scan)]; }
    void Reset();

  private:
    static bool Valid(int scan) { return scan >= 0 && scan < 256; }
    std::array<bool, 256> state_{}, held_{}, pressed_{}, released_{}, downSeen_{}, upSeen_{};
};

class TMouse {
  public:
    void Event(const host::Event& e);
    void Update();
    // Buttons: 0 left, 1 right, 2 middle.
    bool Pressed(int button) const { return Valid(button) && pressed_[size_t(button)]; }
    bool Released(int button) const { return Valid(button) && released_[size_t(button)]; }
    bool Held(int button) const { return Valid(button) && held_[size_t(button)]; }
    int Wheel() const { return wheel_; }  // notches this tick, positive away from the user
    int X() const { return x_; }
    int Y() const { return y_; }
    void Reset();

  private:
    static bool Valid(int b) { return b >= 0 && b < 3; }
    std::array<bool, 3> state_{}, held_{}, pressed_{}, released_{}, downSeen_{}, upSeen_{};
    int wheel_ = 0, wheelAcc_ = 0, x_ = 0, y_ = 0;
};

}  // namespace pack
