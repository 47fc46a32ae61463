// The scroller's gamepad table: the pad presses the keys the form reads.
#pragma once
#include "host/gamepad.h"
#include "host/keys.h"

namespace forms {

// A is both Space and Enter: the form reads Space only in play and Enter only in the menu.
inline const host::GamepadMap& SprintalGamepad() {
    using host::PadInput;
    namespace vk = host::vk;
    static const host::GamepadMap map{{
        {PadInput::DpadLeft, vk::LEFT, 0, {}, "walk left"},
        {PadInput::DpadRight, vk::RIGHT, 0, {}, "walk right"},
        {PadInput::DpadUp, vk::UP, 0, {}, "menu up"},
        {PadInput::DpadDown, vk::DOWN, 0, {}, "menu down"},
        {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "walk left"},
        {PadInput::LeftStickRight, vk::RIGHT, 0, {}, "walk right"},
        {PadInput::LeftStickUp, vk::UP, 0, {}, "menu up"},
        {PadInput::LeftStickDown, vk::DOWN, 0, {}, "menu down"},
        {PadInput::A, vk::SPACE, vk::RETURN, {}, "jump; choose in the menu"},
        {PadInput::B, vk::ESCAPE, 0, {}, "menu"},
        {PadInput::Start, vk::ESCAPE, 0, {}, "menu"},
        {PadInput::X, vk::CONTROL, 0, {}, "hide the panel"},
        {PadInput::Back, 'F', 0, {}, "full screen"},
    }};
    return map;
}

}  // namespace forms
