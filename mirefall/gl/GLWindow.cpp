// The GL window over host/: message queue, window timers on the (virtual) clock, automation.
#include "gl/GLWindow.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include "host/automation.h"
#include "host/clock.h"
#include "host/window.h"

namespace mirefall::gl {
namespace {

constexpr uint64_t kShortestIntervalUs = 15625;  // what the system gives a 0 ms timer

struct Timer {
    unsigned id = 0;
    uint64_t period_us = 0;
    uint64_t next_due = 0;
};

struct State {
    std::unique_ptr<host::Window> window;
    WNDPROC proc = nullptr;
    std::deque<MSG> queue;
    std::vector<Timer> timers;
    std::unique_ptr<host::Clock> clock;
    unsigned frame_timer = 0;  // id of the timer that counts automation ticks (first one set)
    bool frame_timer_set = false;
    uint64_t ticks = 0;         // frame-timer ticks delivered
    uint64_t current_tick = 0;  // tick of the frame being handled
    bool in_tick = false;
    bool stop_posted = false;
    // Keys pressed since the last frame tick; a release of one of them waits for the tick.
    std::set<int> pressed_since_tick;
    std::vector<int> held_releases;
    uint64_t frames_shown = 0;
    bool video_started = false;  // by StartVideo, ahead of the window
};

// Never destroyed: a window still open when the process ends must not be torn down after
// host's own statics are gone (DestroyGLWindow is the orderly way out).
State& S() {
    static State* s = new State;
    return *s;
}

host::Clock& clock() {
    State& s = S();
    if (!s.clock) s.clock = std::make_unique<host::Clock>(host::Automation::get().fast());
    return *s.clock;
}

intptr_t pack_size(int w, int h) {
    return intptr_t((uint32_t(h) & 0xFFFF) << 16 | (uint32_t(w) & 0xFFFF));
}

// As the window system does, paint requests waiting together are one message.
void post_paint() {
    State& s = S();
    for (const MSG& m : s.queue)
        if (m.message == WM_PAINT) return;
    s.queue.push_back({WM_PAINT, 0, 0});
}

void translate(const host::Event& e, bool from_script) {
    State& s = S();
    const bool scripted = host::Automation::get().scripted();
    switch (e.type) {
        case host::EventType::KeyDown:
            if (scripted && !from_script) return;
            if (e.vk > 0 && e.vk < 256) {
                s.queue.push_back({WM_KEYDOWN, uintptr_t(e.vk), 0});
                s.pressed_since_tick.insert(e.vk);
                // Pressed again before the tick: the held release is void.
                s.held_releases.erase(
                    std::remove(s.held_releases.begin(), s.held_releases.end(), e.vk),
                    s.held_releases.end());
            }
            break;
        case host::EventType::KeyUp:
            if (scripted && !from_script) return;
            if (e.vk <= 0 || e.vk >= 256) break;
            // A tap shorter than one frame still reaches the game once.
            if (s.pressed_since_tick.count(e.vk))
                s.held_releases.push_back(e.vk);
            else
                s.queue.push_back({WM_KEYUP, uintptr_t(e.vk), 0});
            break;
        case host::EventType::Close:
            s.queue.push_back({WM_CLOSE, 0, 0});
            break;
        case host::EventType::Exposed:  // uncovered or shown again: the picture is gone
        case host::EventType::Restored:
            post_paint();
            break;
        case host::EventType::Resized: {
            int w = e.x, h = e.y;
            if (s.window) s.window->drawable_size(w, h);
            s.queue.push_back({WM_SIZE, 0, pack_size(w, h)});
            break;
        }
        default:
            break;  // mouse and focus messages are not used by the game
    }
}

void poll_host() {
    State& s = S();
    if (!s.window) return;
    host::Event e;
    while (s.window->poll_event(e)) translate(e, false);
}

// Waits in real time until due_us, returning early when an input event arrives. Window timers
// are coarse: one may fire up to a millisecond late rather than spin for that millisecond.
void wait_until(uint64_t due_us) {
    State& s = S();
    host::Clock& c = clock();
    for (;;) {
        const uint64_t now = c.now_us();
        if (now >= due_us) return;
        const uint64_t left = due_us - now;
        if (s.window && !s.window->headless()) {
            host::Event e;
            if (s.window->wait_event(e, int((left + 999) / 1000))) {
                translate(e, false);
                if (!s.queue.empty()) return;
            }
        } else {
            host::sleep_precise_us(left);
        }
    }
}

void fire_due_timers() {
    State& s = S();
    host::Clock& c = clock();
    const uint64_t now = c.now_us();
    // The frame timer first when several fall due together.
    std::vector<Timer*> due;
    for (Timer& t : s.timers)
        if (t.next_due <= now) due.push_back(&t);
    std::stable_sort(due.begin(), due.end(), [&](const Timer* a, const Timer* b) {
        if (a->next_due != b->next_due) return a->next_due < b->next_due;
        return a->id == s.frame_timer && b->id != s.frame_timer;
    });
    for (Timer* t : due) {
        if (t->id == s.frame_timer && host::Automation::get().scripted()) {
            // This tick's script events, through the window's queue like real input.
            if (s.window) {
                host::Automation::get().feed(s.ticks, *s.window);
                host::Event e;
                while (s.window->poll_event(e)) translate(e, true);
            } else {
                std::vector<host::Event> script;
                host::Automation::get().events_for_tick(s.ticks, script);
                for (const host::Event& e : script) translate(e, true);
            }
        }
        s.queue.push_back({WM_TIMER, uintptr_t(t->id), 0});
        if (t->id == s.frame_timer) s.queue.back().lParam = intptr_t(s.ticks++);
        // A late timer is not caught up: the window system sends one message and goes on.
        if (!c.is_virtual() && now > t->next_due + t->period_us)
            t->next_due = now + t->period_us;
        else
            t->next_due += t->period_us;
    }
}

void pump() {
    State& s = S();
    host::Automation& a = host::Automation::get();
    if (!s.stop_posted && s.frame_timer_set && a.should_stop(s.ticks)) {
        s.stop_posted = true;
        PostQuitMessage(0);
        return;
    }
    poll_host();
    if (!s.queue.empty()) return;
    if (s.timers.empty()) {
        host::Event e;
        if (s.window && s.window->wait_event(e, 10)) translate(e, false);
        return;
    }
    uint64_t due = s.timers.front().next_due;
    for (const Timer& t : s.timers) due = std::min(due, t.next_due);
    host::Clock& c = clock();
    if (c.is_virtual()) {
        if (due > c.now_us()) c.advance_us(due - c.now_us());
    } else {
        wait_until(due);
        if (!s.queue.empty()) return;
    }
    fire_due_timers();
}

}  // namespace

bool CreateGLWindow(const WindowDesc& desc, WNDPROC proc) {
    State& s = S();
    s.proc = proc;
    host::WindowDesc wd;
    wd.title = desc.caption;
    wd.logical_w = desc.width;
    wd.logical_h = desc.height;
    wd.client_w = desc.width;
    wd.client_h = desc.height;
    wd.backend = host::Backend::OpenGL;
    wd.fullscreen = desc.fullscreen;
    wd.vsync = false;  // the frame timer paces the frames
    wd.gl_depth_bits = desc.depth_bits;
    wd.codepage = 1251;
    wd.visible = false;
    wd.centered = false;
    std::string error;
    s.window = host::Window::create(wd, &error);
    if (!s.window) {
        std::fprintf(stderr, "mirefall: cannot create the window: %s\n", error.c_str());
        return false;
    }
    // The original put its window at the top left of the screen.
    if (!desc.fullscreen) s.window->set_position(0, 0);
    host::Automation::get().set_codepage(1251);
    s.window->set_frame_capture(false);  // on only for the frames a screenshot is taken of
    s.window->set_key_repeat(true);
    if (!s.window->gl_make_current()) {
        std::fprintf(stderr, "mirefall: cannot make the GL context current\n");
        s.window.reset();
        return false;
    }
    SendMessage(WM_CREATE, 0, 0);
    s.window->show();
    if (desc.fullscreen) s.window->show_cursor(false);
    // The window system reports the real client size once the window is shown.
    int w = desc.width, h = desc.height;
    s.window->drawable_size(w, h);
    s.queue.push_back({WM_SIZE, 0, pack_size(w, h)});
    return true;
}

host::Window* HostWindow() {
    return S().window.get();
}

void StartVideo() {
    State& s = S();
    if (!s.video_started) s.video_started = host::start_video(false);
}

void WarmGLDriver() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A display of the GL interface library needing no window system: starting it loads the
    // same driver the window's context will use. It stays open, so the driver stays loaded.
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    using GetPlatformDisplay = void* (*)(unsigned platform, void* native, const intptr_t* attrs);
    using Initialize = unsigned (*)(void* display, int32_t* major, int32_t* minor);
    const auto get = reinterpret_cast<GetPlatformDisplay>(dlsym(egl, "eglGetPlatformDisplay"));
    const auto init = reinterpret_cast<Initialize>(dlsym(egl, "eglInitialize"));
    if (!get || !init) return;
    constexpr unsigned kSurfacelessPlatform = 0x31DD;
    if (void* display = get(kSurfacelessPlatform, nullptr, nullptr)) {
        int32_t major = 0, minor = 0;
        init(display, &major, &minor);
    }
#endif
}

void DestroyGLWindow() {
    State& s = S();
    s.window.reset();
    s.timers.clear();
    s.queue.clear();
    if (s.video_started) host::stop_video();
    s.video_started = false;
}

bool IsFullScreen() {
    return S().window && S().window->fullscreen();
}

void ShowCursor(bool on) {
    if (S().window) S().window->show_cursor(on);
}

void SetTimer(unsigned id, unsigned interval_ms) {
    State& s = S();
    uint64_t period = interval_ms == 0 ? kShortestIntervalUs : uint64_t(interval_ms) * 1000;
    if (period < kShortestIntervalUs) period = kShortestIntervalUs;
    if (!s.frame_timer_set) {
        s.frame_timer = id;
        s.frame_timer_set = true;
    }
    const uint64_t now = clock().now_us();
    for (Timer& t : s.timers)
        if (t.id == id) {
            t.period_us = period;
            t.next_due = now + period;
            return;
        }
    s.timers.push_back({id, period, now + period});
}

void KillTimer(unsigned id) {
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [id](const Timer& x) { return x.id == id; }),
            t.end());
}

bool PeekMessage(MSG& msg) {
    State& s = S();
    if (s.queue.empty()) pump();
    if (s.queue.empty()) return false;
    msg = s.queue.front();
    s.queue.pop_front();
    return true;
}

intptr_t DispatchMessage(const MSG& msg) {
    State& s = S();
    const bool frame = msg.message == WM_TIMER && s.frame_timer_set && msg.wParam == s.frame_timer;
    if (frame) {
        s.current_tick = uint64_t(msg.lParam);
        s.in_tick = true;
    }
    const intptr_t r = SendMessage(msg.message, msg.wParam, frame ? 0 : msg.lParam);
    s.in_tick = false;
    if (frame) {
        s.pressed_since_tick.clear();
        for (auto it = s.held_releases.rbegin(); it != s.held_releases.rend(); ++it)
            s.queue.push_front({WM_KEYUP, uintptr_t(*it), 0});
        s.held_releases.clear();
    }
    return r;
}

void PostQuitMessage(int code) {
    S().queue.push_back({WM_QUIT, uintptr_t(code), 0});
}

intptr_t SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    State& s = S();
    return s.proc ? s.proc(message, wParam, lParam) : 0;
}

void GetClientSize(int& w, int& h) {
    State& s = S();
    if (s.window) {
        s.window->drawable_size(w, h);
    } else {
        w = 1024;
        h = 768;
    }
}

void SwapBuffers() {
    State& s = S();
    if (!s.window) return;
    host::Automation& a = host::Automation::get();
    // Frames drawn inside a frame tick are the ones a screenshot may be due after.
    const bool shot_frame = s.in_tick && a.wants_shots();
    if (shot_frame) a.prepare_frame(s.current_tick, *s.window);
    s.window->gl_swap();
    ++s.frames_shown;
    if (shot_frame) a.take_shots(s.current_tick, *s.window);
}

uint64_t FrameTicks() {
    return S().ticks;
}

bool ShotDue() {
    const State& s = S();
    const host::Automation& a = host::Automation::get();
    return s.in_tick && a.wants_shots() && !a.shots_at(s.current_tick).empty();
}

bool OnlyShotFrames() {
    const State& s = S();
    const host::Automation& a = host::Automation::get();
    return a.fast() && (a.headless() || !s.window || s.window->headless());
}

uint64_t FramesShown() {
    return S().frames_shown;
}

void WriteAutomationState(const nlohmann::json& state) {
    host::Automation::get().write_state(state);
}

}  // namespace mirefall::gl
