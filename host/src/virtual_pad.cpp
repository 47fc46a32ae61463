// The software pad for tests: SDL's virtual joystick laid out as a standard game controller.
#include "host/virtual_pad.h"

#include <SDL.h>

#include <algorithm>

#include "host/window.h"

namespace host {
namespace {
// A virtual joystick's trigger axes span the whole range; the controller reads them as 0..32767.
Sint16 trigger_raw(int value) {
    return Sint16(std::clamp(value, 0, 32767) * 2 - 32767);
}
}  // namespace

struct VirtualPad::Impl {
    int device = -1;
    SDL_Joystick* joystick = nullptr;
    ~Impl() {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

VirtualPad::VirtualPad(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VirtualPad::~VirtualPad() = default;

std::unique_ptr<VirtualPad> VirtualPad::attach(std::string* error) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Quintet virtual pad";
    impl->device = SDL_JoystickAttachVirtualEx(&d);
    if (impl->device < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    impl->joystick = SDL_JoystickOpen(impl->device);
    if (!impl->joystick) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_JoystickSetVirtualAxis(impl->joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_raw(0));
    SDL_JoystickSetVirtualAxis(impl->joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger_raw(0));
    return std::unique_ptr<VirtualPad>(new VirtualPad(std::move(impl)));
}

void VirtualPad::set(PadInput in, bool down) {
    SDL_Joystick* j = impl_->joystick;
    const Sint16 full = down ? 32767 : 0;
    switch (in) {
        case PadInput::LeftStickUp:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, Sint16(-full));
            return;
        case PadInput::LeftStickDown:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, full);
            return;
        case PadInput::LeftStickLeft:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, Sint16(-full));
            return;
        case PadInput::LeftStickRight:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, full);
            return;
        case PadInput::LeftTrigger:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_raw(full));
            return;
        case PadInput::RightTrigger:
            SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, trigger_raw(full));
            return;
        default:
            break;
    }
    static constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                            SDL_CONTROLLER_BUTTON_B,
                                                            SDL_CONTROLLER_BUTTON_X,
                                                            SDL_CONTROLLER_BUTTON_Y,
                                                            SDL_CONTROLLER_BUTTON_BACK,
                                                            SDL_CONTROLLER_BUTTON_GUIDE,
                                                            SDL_CONTROLLER_BUTTON_START,
                                                            SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                            SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                            SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                            SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                            SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    SDL_JoystickSetVirtualButton(j, kButtons[int(in)], down ? 1 : 0);
}

void VirtualPad::left_stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
}

void VirtualPad::right_stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_RIGHTX, Sint16(x));
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_RIGHTY, Sint16(y));
}

void VirtualPad::triggers(int left, int right) {
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, trigger_raw(left));
    SDL_JoystickSetVirtualAxis(impl_->joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               trigger_raw(right));
}

VirtualPad::Pressed VirtualPad::press_and_release(Window& window, PadInput in) {
    Pressed got;
    Event e;
    while (window.poll_event(e)) {
    }
    set(in, true);
    while (window.poll_event(e)) {
        if (e.type == EventType::KeyDown) got.keys.push_back(e.vk);
        if (e.type == EventType::MouseDown) got.buttons.push_back(e.button);
    }
    set(in, false);
    while (window.poll_event(e)) {
    }
    return got;
}

}  // namespace host
