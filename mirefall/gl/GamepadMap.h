// The 3D collector's gamepad table: the pad presses the keys its window procedure reads.
#pragma once
#include "host/gamepad.h"
#include "host/keys.h"

namespace mirefall::gl {

inline const host::GamepadMap& MirefallGamepad() {
    using host::PadInput;
    namespace vk = host::vk;
    static const host::GamepadMap map{{
        {PadInput::DpadUp, vk::UP, 0, {}, "roll forward; menu up"},
        {PadInput::DpadDown, vk::DOWN, 0, {}, "menu down"},
        {PadInput::DpadLeft, vk::LEFT, 0, {}, "turn left"},
        {PadInput::DpadRight, vk::RIGHT, 0, {}, "turn right"},
        {PadInput::LeftStickUp, vk::UP, 0, {}, "roll forward; menu up"},
        {PadInput::LeftStickDown, vk::DOWN, 0, {}, "menu down"},
        {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "turn left"},
        {PadInput::LeftStickRight, vk::RIGHT, 0, {}, "turn right"},
        {PadInput::A, vk::SPACE, 0, {}, "jump; leave the credits"},
        {PadInput::X, vk::RETURN, 0, {}, "choose in the menus"},
        {PadInput::Start, vk::RETURN, 0, {}, "choose in the menus"},
        {PadInput::B, vk::ESCAPE, 0, {}, "back to the menu"},
        {PadInput::Back, vk::ESCAPE, 0, {}, "back to the menu"},
    }};
    return map;
}

}  // namespace mirefall::gl
