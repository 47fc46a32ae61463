// Pads through SDL's game-controller API turned into the game's key and mouse events (internal).
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/events.h"
#include "host/gamepad.h"

namespace host {

// Starts SDL's game-controller subsystem (reference counted); SDL then reports every pad
// already plugged in as added. false when it cannot start.
bool pads_acquire();
void pads_release();
// Opens a pad SDL reports as added; closes one reported as removed.
void pads_device_event(const SDL_Event& e);
// True for the controller events a window translates.
bool is_pad_event(const SDL_Event& e);

// One window's view of the pads: which inputs each pad holds, which keys that presses.
class PadKeys {
  public:
    explicit PadKeys(const GamepadMap& map) : map_(map) {}
    // A button or axis event: key and mouse-button events for the window (mouse x, y unset).
    void on_event(const SDL_Event& e, std::vector<Event>& out);
    // A pad went away: everything it held is let go.
    void release_pad(SDL_JoystickID pad, std::vector<Event>& out);
    // Right stick as pointer: moves x, y by the open pads' tilt over dt_ms (logical pixels).
    bool stick_pointer(uint32_t dt_ms, double& x, double& y) const;
    bool moves_pointer() const { return map_.right_stick_mouse; }

  private:
    static constexpr int kInputs = int(PadInput::RightTrigger) + 1;
    void set(SDL_JoystickID pad, PadInput in, bool down, std::vector<Event>& out);
    void axis(SDL_JoystickID pad, PadInput neg, PadInput pos, int value, std::vector<Event>& out);
    void key(int vk, bool down, std::vector<Event>& out);

    const GamepadMap& map_;
    std::map<SDL_JoystickID, std::array<bool, kInputs>> held_;
    std::map<int, int> key_holds_;    // vk -> inputs holding it
    std::map<int, int> mouse_holds_;  // mouse button -> inputs holding it
};

}  // namespace host
