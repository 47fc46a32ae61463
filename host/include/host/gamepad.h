// Gamepads as the games' own keys: a per-game table from pad buttons and sticks to key presses.
#pragma once
#include <string>
#include <vector>

#include "host/events.h"

namespace host {

// The inputs of a standard pad (SDL's game-controller layout, Xbox names).
enum class PadInput {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStickUp,
    LeftStickDown,
    LeftStickLeft,
    LeftStickRight,  // the stick pushed past half way
    LeftTrigger,
    RightTrigger,  // pulled past half way
};

// One pad input pressing up to two keys (a button that jumps in play and chooses in the menu
// presses both keys when the game reads each of them in one place only) or a mouse button.
struct PadBinding {
    PadInput input = PadInput::A;
    int vk = 0;
    int vk2 = 0;
    MouseButton mouse = MouseButton::None;
    const char* what = "";  // for the help text: "jump", "choose in the menu"
};

struct GamepadMap {
    std::vector<PadBinding> bindings;
    // The right stick moves the mouse pointer (aiming games); pixels per second at full tilt.
    bool right_stick_mouse = false;
    int mouse_speed = 900;
    const char* mouse_what = "";
};

// "A" , "D-pad left", "left stick up", "right trigger", ...
const char* pad_input_name(PadInput in);
// The table as help text, one "  <input>  <keys>  <what>" line per binding.
std::string describe_gamepad(const GamepadMap& map);

// The table every window of this program uses for the pads it sees (nullptr: pads ignored).
// program_start installs the game's own; the map must outlive the windows.
void set_gamepad_map(const GamepadMap* map);
const GamepadMap* gamepad_map();

}  // namespace host
