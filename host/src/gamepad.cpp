// The gamepad table of the program: input names and the help text listing it.
#include "host/gamepad.h"

#include <string_view>

#include "host/keys.h"

namespace host {
namespace {

const GamepadMap*& current() {
    static const GamepadMap* m = nullptr;
    return m;
}

std::string key_text(int vk) {
    const std::string_view n = vk_name(vk);
    if (!n.empty()) return std::string(n);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, char(vk));
    return std::to_string(vk);
}

}  // namespace

const char* pad_input_name(PadInput in) {
    switch (in) {
        case PadInput::A:
            return "A";
        case PadInput::B:
            return "B";
        case PadInput::X:
            return "X";
        case PadInput::Y:
            return "Y";
        case PadInput::Back:
            return "Back";
        case PadInput::Guide:
            return "Guide";
        case PadInput::Start:
            return "Start";
        case PadInput::LeftStick:
            return "left stick press";
        case PadInput::RightStick:
            return "right stick press";
        case PadInput::LeftShoulder:
            return "left shoulder";
        case PadInput::RightShoulder:
            return "right shoulder";
        case PadInput::DpadUp:
            return "D-pad up";
        case PadInput::DpadDown:
            return "D-pad down";
        case PadInput::DpadLeft:
            return "D-pad left";
        case PadInput::DpadRight:
            return "D-pad right";
        case PadInput::LeftStickUp:
            return "left stick up";
        case PadInput::LeftStickDown:
            return "left stick down";
        case PadInput::LeftStickLeft:
            return "left stick left";
        case PadInput::LeftStickRight:
            return "left stick right";
        case PadInput::LeftTrigger:
            return "left trigger";
        case PadInput::RightTrigger:
            return "right trigger";
    }
    return "?";
}

std::string describe_gamepad(const GamepadMap& map) {
    std::string out;
    for (const PadBinding& b : map.bindings) {
        std::string keys;
        if (b.vk) keys = key_text(b.vk);
        if (b.vk2) keys += (keys.empty() ? "" : "+") + key_text(b.vk2);
        const char* button = b.mouse == MouseButton::Left     ? "left mouse button"
                             : b.mouse == MouseButton::Right  ? "right mouse button"
                             : b.mouse == MouseButton::Middle ? "middle mouse button"
                                                              : nullptr;
        if (button) keys += (keys.empty() ? "" : "+") + std::string(button);
        std::string line = "  " + std::string(pad_input_name(b.input));
        line.resize(22, ' ');
        line += keys;
        if (*b.what) {
            if (line.size() < 42)
                line.resize(42, ' ');
            else
                line += "  ";
            line += b.what;
        }
        out += line + "\n";
    }
    if (map.right_stick_mouse) {
        std::string line = "  right stick";
        line.resize(22, ' ');
        line += "mouse pointer";
        line.resize(42, ' ');
        out += line + map.mouse_what + "\n";
    }
    return out;
}

void set_gamepad_map(const GamepadMap* map) {
    current() = map;
}
const GamepadMap* gamepad_map() {
    return current();
}

}  // namespace host
