// The platformer's gamepad table: the pad presses the keys the game polls, and the menu, which
// is chosen with the mouse, gets the pointer on the right stick and a click on A.
#pragma once
#include "host/gamepad.h"
#include "host/keys.h"

namespace pack {

// A is both Up and the left mouse button: play reads only the key, the menu only the click.
inline const host::GamepadMap& KroboGamepad() {
    using host::MouseButton;
    using host::PadInput;
    namespace vk = host::vk;
    static const host::GamepadMap map{
        {
            {PadInput::DpadLeft, vk::LEFT, 0, {}, "walk left"},
            {PadInput::DpadRight, vk::RIGHT, 0, {}, "walk right"},
            {PadInput::DpadUp, vk::UP, 0, {}, "jump; climb and swim up"},
            {PadInput::DpadDown, vk::DOWN, 0, {}, "climb and swim down; look down"},
            {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "walk left"},
            {PadInput::LeftStickRight, vk::RIGHT, 0, {}, "walk right"},
            {PadInput::LeftStickUp, vk::UP, 0, {}, "jump; climb and swim up"},
            {PadInput::LeftStickDown, vk::DOWN, 0, {}, "climb and swim down; look down"},
            {PadInput::A, vk::UP, 0, MouseButton::Left, "jump; click in the menu"},
            {PadInput::X, vk::SPACE, 0, {}, "throw a knife"},
            {PadInput::RightTrigger, 0, 0, MouseButton::Left, "click in the menu"},
            {PadInput::Start, vk::ESCAPE, 0, {}, "menu (the level waits); in the menu: quit"},
        },
        true,
        700,
        "menu pointer"};
    return map;
}

}  // namespace pack
