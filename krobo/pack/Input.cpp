// Input polling: window events collected between ticks become this tick's key and button edges.
#include "pack/Input.h"

#include <algorithm>
#include <cstdint>

namespace pack {

void TKeyboard::Event(const host::Event& e) {
    if (!Valid(e.scan) || e.scan == 0) return;
    if (e.type == host::EventType::KeyDown && !e.repeat) {
        state_[size_t(e.scan)] = true;
        downSeen_[size_t(e.scan)] = true;
    } else if (e.type == host::EventType::KeyUp) {
        state_[size_t(e.scan)] = false;
        upSeen_[size_t(e.scan)] = true;
    }
}

void TKeyboard::Update() {
    for (size_t i = 0; i < 256; ++i) {
        // A tap within one tick still counts as pressed and released in it.
        pressed_[i] = downSeen_[i] && !held_[i];
        released_[i] = upSeen_[i] && (held_[i] || downSeen_[i]);
        held_[i] = state_[i];
        downSeen_[i] = upSeen_[i] = false;
    }
}

void TKeyboard::Reset() {
    *this = TKeyboard();
}

void TMouse::Event(const host::Event& e) {
    int b = -1;
    if (e.button == host::MouseButton::Left) b = 0;
    if (e.button == host::MouseButton::Right) b = 1;
    if (e.button == host::MouseButton::Middle) b = 2;
    switch (e.type) {
        case host::EventType::MouseMove:
            x_ = e.x;
            y_ = e.y;
            break;
        case host::EventType::MouseDown:
            x_ = e.x;
            y_ = e.y;
            if (b >= 0) state_[size_t(b)] = downSeen_[size_t(b)] = true;
            break;
        case host::EventType::MouseUp:
            x_ = e.x;
            y_ = e.y;
            if (b >= 0) {
                state_[size_t(b)] = false;
                upSeen_[size_t(b)] = true;
            }
            break;
        case host::EventType::Wheel:
            wheelAcc_ =
                int(std::clamp<int64_t>(int64_t(wheelAcc_) + e.wheel, INT32_MIN, INT32_MAX));
            break;
        default:
            break;
    }
}

void TMouse::Update() {
    for (size_t i = 0; i < 3; ++i) {
        pressed_[i] = downSeen_[i] && !held_[i];
        released_[i] = upSeen_[i] && (held_[i] || downSeen_[i]);
        held_[i] = state_[i];
        downSeen_[i] = upSeen_[i] = false;
    }
    wheel_ = wheelAcc_;
    wheelAcc_ = 0;
}

void TMouse::Reset() {
    *this = TMouse();
}

}  // namespace pack
