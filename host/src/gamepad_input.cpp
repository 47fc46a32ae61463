// Pads as key presses: SDL controller events through the game's table, sticks with hysteresis.
#include "gamepad_input.h"

#include <algorithm>
#include <cmath>

#include "host/keys.h"

namespace host {
namespace {

// Past half way counts as pressed; it lets go only below a lower mark, so a stick resting
// near the edge does not chatter.
constexpr int kPressAt = 16384, kReleaseAt = 12000;
constexpr int kPointerDeadZone = 8000;

std::map<SDL_JoystickID, SDL_GameController*>& open_pads() {
    static std::map<SDL_JoystickID, SDL_GameController*> pads;
    return pads;
}

bool button_input(Uint8 button, PadInput& in) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            in = PadInput::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            in = PadInput::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            in = PadInput::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            in = PadInput::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            in = PadInput::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            in = PadInput::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            in = PadInput::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            in = PadInput::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            in = PadInput::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            in = PadInput::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            in = PadInput::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            in = PadInput::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            in = PadInput::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            in = PadInput::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            in = PadInput::DpadRight;
            return true;
        default:
            return false;
    }
}

int& pad_users() {
    static int n = 0;
    return n;
}

}  // namespace

bool pads_acquire() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    ++pad_users();
    return true;
}

void pads_release() {
    if (pad_users() == 0) return;
    if (--pad_users() == 0) {
        for (auto& [id, c] : open_pads()) SDL_GameControllerClose(c);
        open_pads().clear();
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void pads_device_event(const SDL_Event& e) {
    auto& pads = open_pads();
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (pads.count(id)) {
            SDL_GameControllerClose(c);  // already open: drop the second reference
            return;
        }
        pads[id] = c;
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = pads.find(e.cdevice.which);
        if (it == pads.end()) return;
        SDL_GameControllerClose(it->second);
        pads.erase(it);
    }
}

bool is_pad_event(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP ||
           e.type == SDL_CONTROLLERAXISMOTION;
}

void PadKeys::key(int vk, bool down, std::vector<Event>& out) {
    int& n = key_holds_[vk];
    if (down ? n++ != 0 : (n == 0 || --n != 0)) return;  // only the first press and last release
    Event ev;
    ev.type = down ? EventType::KeyDown : EventType::KeyUp;
    ev.vk = vk;
    ev.scan = dik_from_vk(vk);
    out.push_back(ev);
}

void PadKeys::set(SDL_JoystickID pad, PadInput in, bool down, std::vector<Event>& out) {
    auto& held = held_[pad];
    bool& h = held[size_t(in)];
    if (h == down) return;
    h = down;
    for (const PadBinding& b : map_.bindings) {
        if (b.input != in) continue;
        if (b.vk) key(b.vk, down, out);
        if (b.vk2) key(b.vk2, down, out);
        if (b.mouse != MouseButton::None) {
            int& n = mouse_holds_[int(b.mouse)];
            if (down ? n++ != 0 : (n == 0 || --n != 0)) continue;
            Event ev;
            ev.type = down ? EventType::MouseDown : EventType::MouseUp;
            ev.button = b.mouse;
            out.push_back(ev);
        }
    }
}

void PadKeys::axis(SDL_JoystickID pad, PadInput neg, PadInput pos, int value,
                   std::vector<Event>& out) {
    const auto& held = held_[pad];
    const bool n = held[size_t(neg)] ? value < -kReleaseAt : value < -kPressAt;
    const bool p = held[size_t(pos)] ? value > kReleaseAt : value > kPressAt;
    set(pad, neg, n, out);
    set(pad, pos, p, out);
}

void PadKeys::on_event(const SDL_Event& e, std::vector<Event>& out) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        PadInput in;
        if (button_input(e.cbutton.button, in))
            set(e.cbutton.which, in, e.type == SDL_CONTROLLERBUTTONDOWN, out);
        return;
    }
    if (e.type != SDL_CONTROLLERAXISMOTION) return;
    const int v = e.caxis.value;
    const SDL_JoystickID pad = e.caxis.which;
    switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            axis(pad, PadInput::LeftStickLeft, PadInput::LeftStickRight, v, out);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            axis(pad, PadInput::LeftStickUp, PadInput::LeftStickDown, v, out);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            set(pad, PadInput::LeftTrigger,
                held_[pad][size_t(PadInput::LeftTrigger)] ? v > kReleaseAt : v > kPressAt, out);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            set(pad, PadInput::RightTrigger,
                held_[pad][size_t(PadInput::RightTrigger)] ? v > kReleaseAt : v > kPressAt, out);
            break;
        default:
            break;
    }
}

void PadKeys::release_pad(SDL_JoystickID pad, std::vector<Event>& out) {
    auto it = held_.find(pad);
    if (it == held_.end()) return;
    for (int i = 0; i < kInputs; ++i) set(pad, PadInput(i), false, out);
    held_.erase(pad);
}

bool PadKeys::stick_pointer(uint32_t dt_ms, double& x, double& y) const {
    if (!map_.right_stick_mouse || dt_ms == 0) return false;
    double dx = 0, dy = 0;
    auto tilt = [](int v) {
        if (std::abs(v) <= kPointerDeadZone) return 0.0;
        const double t = (std::abs(v) - kPointerDeadZone) / double(32767 - kPointerDeadZone);
        return std::copysign(std::min(t, 1.0), double(v));
    };
    for (const auto& [id, c] : open_pads()) {
        dx += tilt(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
        dy += tilt(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    }
    if (dx == 0 && dy == 0) return false;
    const double step = map_.mouse_speed * std::min<uint32_t>(dt_ms, 50) / 1000.0;
    x += dx * step;
    y += dy * step;
    return true;
}

}  // namespace host
