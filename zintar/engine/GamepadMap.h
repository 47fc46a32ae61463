// The shooter's gamepad table: keys and mouse the engine reads, the right stick aims.
#pragma once
#include "host/gamepad.h"
#include "host/keys.h"

namespace engine {

inline const host::GamepadMap& ZintarGamepad() {
    using host::MouseButton;
    using host::PadInput;
    namespace vk = host::vk;
    static const host::GamepadMap map{
        {
            {PadInput::DpadLeft, vk::LEFT, 0, {}, "run left"},
            {PadInput::DpadRight, vk::RIGHT, 0, {}, "run right"},
            {PadInput::DpadUp, vk::UP, 0, {}, "jump"},
            {PadInput::LeftStickLeft, vk::LEFT, 0, {}, "run left"},
            {PadInput::LeftStickRight, vk::RIGHT, 0, {}, "run right"},
            {PadInput::LeftStickUp, vk::UP, 0, {}, "jump"},
            {PadInput::A, vk::UP, 0, {}, "jump"},
            {PadInput::RightTrigger, 0, 0, MouseButton::Left, "shoot"},
            {PadInput::RightShoulder, 0, 0, MouseButton::Left, "shoot"},
            {PadInput::Back, vk::ESCAPE, 0, {}, "quit"},
        },
        true,
        900,
        "aim"};
    return map;
}

}  // namespace engine
