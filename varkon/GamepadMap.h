// The shooter's gamepad table: the pad presses the keys the board reads.
#pragma once
#include "host/gamepad.h"
#include "host/keys.h"

namespace varkon {

// The weapons sit on the keypad keys 1 to 3; A is also Enter, which only the menus read.
inline const host::GamepadMap& VarkonGamepad() {
    using host::PadInput;
    namespace vk = host::vk;
    constexpr int kFire = vk::NUMPAD0 + 1, kBlade = vk::NUMPAD0 + 2, kSpecial = vk::NUMPAD0 + 3;
    static const host::GamepadMap map{{
        {PadInput::DpadLeft, vk::LEFT, 0, host::MouseButton::None, "walk left"},
        {PadInput::DpadRight, vk::RIGHT, 0, host::MouseButton::None, "walk right"},
        {PadInput::DpadUp, vk::UP, 0, host::MouseButton::None, "jump, menu up"},
        {PadInput::DpadDown, vk::DOWN, 0, host::MouseButton::None, "menu down"},
        {PadInput::LeftStickLeft, vk::LEFT, 0, host::MouseButton::None, "walk left"},
        {PadInput::LeftStickRight, vk::RIGHT, 0, host::MouseButton::None, "walk right"},
        {PadInput::LeftStickUp, vk::UP, 0, host::MouseButton::None, "jump, menu up"},
        {PadInput::LeftStickDown, vk::DOWN, 0, host::MouseButton::None, "menu down"},
        {PadInput::A, kFire, vk::RETURN, host::MouseButton::None, "fire, choose in the menu"},
        {PadInput::B, kBlade, 0, host::MouseButton::None, "blade"},
        {PadInput::X, kSpecial, 0, host::MouseButton::None, "special weapon"},
        {PadInput::Start, vk::ESCAPE, 0, host::MouseButton::None, "pause, back"},
    }};
    return map;
}

}  // namespace varkon
