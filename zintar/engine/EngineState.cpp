// Engine state, the test hooks and input bookkeeping (keys, mouse, frame rate, quit).
#include "EngineState.h"

#include "EngineTest.h"

namespace engine {

State& S() {
    static State s;
    return s;
}

namespace {

void UseRenderer(host::Renderer* r, bool composed) {
    State& s = S();
    // The old renderer may be gone already: its canvas texture is left to it.
    s.composer.reset();
    s.target = r;
    if (r && composed) s.composer = std::make_unique<Composer>(r, s.screen_w, s.screen_h);
    s.renderer = s.composer ? s.composer.get() : r;
    ++s.generation;
}

}  // namespace

void SetRenderer(host::Renderer* r) {
    // The window's frames are composed; any other target (a test's recorder) sees every quad.
    UseRenderer(r, r && S().window && r == S().window->renderer());
}

void SetRendererComposed(host::Renderer* r) {
    UseRenderer(r, true);
}

host::Renderer* CurrentRenderer() {
    return S().target;
}

void SetFPS(int fps) {
    S().fps = fps;
    S().fixed_fps = true;
}

bool QuitRequested() {
    return S().quit;
}

void Reset() {
    State& s = S();
    for (auto& p : s.procs) p = nullptr;
    s.timers.clear();
    s.quit = false;
    for (auto& k : s.keys) k = false;
    for (auto& b : s.buttons) b = false;
    EndTick();
    s.mouse_moved = false;
    s.mouse_x = s.mouse_y = 0;
    s.camera = nullptr;
}

void EndTick() {
    for (auto& k : S().key_taps) k = false;
    for (auto& b : S().button_taps) b = false;
}

void HandleEvent(const host::Event& e) {
    State& s = S();
    switch (e.type) {
        case host::EventType::KeyDown:
            if (e.vk > 0 && e.vk < 256) s.keys[e.vk] = s.key_taps[e.vk] = true;
            break;
        case host::EventType::KeyUp:
            if (e.vk > 0 && e.vk < 256) s.keys[e.vk] = false;
            break;
        case host::EventType::MouseMove:
            s.mouse_x = e.x;
            s.mouse_y = e.y;
            s.mouse_moved = true;
            break;
        case host::EventType::MouseDown:
        case host::EventType::MouseUp: {
            const int b = int(e.button);
            if (b >= 1 && b <= 3) {
                s.buttons[b] = e.type == host::EventType::MouseDown;
                if (s.buttons[b]) s.button_taps[b] = true;
            }
            break;
        }
        case host::EventType::FocusLost:
            // Keys released while the window was away would stay held otherwise.
            for (auto& k : s.keys) k = false;
            for (auto& b : s.buttons) b = false;
            EndTick();
            break;
        case host::EventType::Close:
            s.quit = true;
            break;
        default:
            break;
    }
}

}  // namespace engine

bool Key_Down(int vk) {
    return vk > 0 && vk < 256 && (engine::S().keys[vk] || engine::S().key_taps[vk]);
}

bool Mouse_Move() {
    const bool moved = engine::S().mouse_moved;
    engine::S().mouse_moved = false;
    return moved;
}

int Mouse_X() {
    return engine::S().mouse_x;
}
int Mouse_Y() {
    return engine::S().mouse_y;
}
int Mouse_Down(int button) {
    if (button < 1 || button > 3) return 0;
    return engine::S().buttons[button] || engine::S().button_taps[button] ? 1 : 0;
}

void Mouse_SetPos(int x, int y) {
    // The pointer moves; the move is reported when the window system sends it back.
    if (engine::S().window) engine::S().window->set_mouse_position(x, y);
}

void OE_Disable(int) {}
int OE_GetFPS() {
    return engine::S().fps;
}
void OE_Quit() {
    engine::S().quit = true;
}
