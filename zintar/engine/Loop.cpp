// The engine's run: window, start procedure, the 10 ms timer with bounded catch-up, paced
// frames, and automation (virtual clock, scripted input, screenshots, tick limit).
#include "Loop.h"

#include <string>
#include <vector>

#include "EngineState.h"
#include "EngineTest.h"
#include "host/automation.h"
#include "host/clock.h"
#include "host/system.h"

namespace {

constexpr uint64_t kTickUs = 10000;      // the timer's 10 ms
constexpr int kMaxCatchUp = 10;          // ticks run before a frame is drawn
constexpr uint64_t kMaxDebtUs = 250000;  // older debt after a stall is dropped
constexpr uint64_t kFrameUs = 16000;     // about 60 frames per second without vsync

void DrawFrame() {
    engine::State& s = engine::S();
    if (!s.renderer) return;
    s.renderer->set_clip(0, 0, 0, 0);
    s.renderer->clear(0xFF000000u);
    if (s.procs[PROC_DRAW]) s.procs[PROC_DRAW]();
    s.renderer->present();
}

int g_exit_code = 0;

}  // namespace

int OE_ExitCode() {
    return g_exit_code;
}

void OE_Abort(int code) {
    g_exit_code = code;
    engine::S().quit = true;
}

void OE_SetScreenOptions(int width, int height, int, int, int, int) {
    engine::S().screen_w = width > 0 ? width : 800;
    engine::S().screen_h = height > 0 ? height : 600;
}

void OE_RegProcedure(int kind, TProcedure proc) {
    if (kind >= 0 && kind <= 2) engine::S().procs[kind] = proc;
}

void Timer_Create(TProcedure proc, int interval_ms, int) {
    const int every = interval_ms <= 10 ? 1 : interval_ms / 10;
    engine::S().timers.push_back({proc, every});
}

void OE_Init() {
    engine::State& s = engine::S();
    host::Automation& automation = host::Automation::get();
    host::WindowDesc desc;
    desc.title = "Zintar";
    desc.logical_w = s.screen_w;
    desc.logical_h = s.screen_h;
    desc.backend = host::Backend::Renderer;
    desc.vsync = true;
    desc.headless = automation.headless();
    std::string error;
    auto window = host::Window::create(desc, &error);
    if (!window) {
        host::message_box("Error", "Cannot open the game window: " + error, host::MsgButtons::Ok,
                          host::MsgIcon::Error, host::MsgResult::Ok);
        g_exit_code = 1;  // nothing can run without the window; the program ends with 1
        return;
    }
    s.window = window.get();
    engine::SetRenderer(window->renderer());
    window->show_cursor(false);        // the game draws its own aim mark
    window->set_frame_capture(false);  // on only for frames a screenshot is taken of
    const bool automated = automation.fast() || automation.scripted() || automation.headless();
    if (automated) engine::SetFPS(60);

    if (s.procs[PROC_INIT]) s.procs[PROC_INIT]();

    host::Clock clock(automation.fast());
    uint64_t tick = 0;
    uint64_t next_tick_us = clock.now_us() + kTickUs;
    uint64_t fps_start_us = clock.now_us();
    int frames = 0;
    host::Event ev;

    auto run_tick = [&] {
        if (automation.scripted()) {
            // The script's events of this tick come through the window's queue.
            automation.feed(tick, *window);
            while (window->poll_event(ev)) engine::HandleEvent(ev);
        }
        for (const auto& t : s.timers)
            if (t.proc && tick % uint64_t(t.every_ticks) == 0) t.proc();
        engine::EndTick();
        if (!automation.shots_at(tick).empty()) {
            // The frame drawn after this tick, copied for the screenshot only.
            automation.prepare_frame(tick, *window);
            DrawFrame();
            automation.take_shots(tick, *window);
        }
        ++tick;
        if (automation.should_stop(tick)) s.quit = true;
    };

    while (!s.quit) {
        while (window->poll_event(ev)) {
            if (ev.type == host::EventType::Close)
                s.quit = true;
            else if (!automation.scripted())
                engine::HandleEvent(ev);
        }
        if (s.quit) break;
        if (automation.fast()) {
            // Virtual clock: one tick after the other at once; frames only where one is wanted.
            run_tick();
            clock.advance_us(kTickUs);
            if (!window->headless() && tick % 2 == 0) DrawFrame();
            continue;
        }
        const uint64_t frame_start = clock.now_us();
        if (frame_start > next_tick_us + kMaxDebtUs) next_tick_us = frame_start - kMaxDebtUs;
        for (int n = 0; n < kMaxCatchUp && !s.quit && clock.now_us() >= next_tick_us; ++n) {
            run_tick();
            next_tick_us += kTickUs;
        }
        if (s.quit) break;
        DrawFrame();
        ++frames;
        const uint64_t now = clock.now_us();
        if (now - fps_start_us >= 1000000) {
            if (!s.fixed_fps) s.fps = int(uint64_t(frames) * 1000000 / (now - fps_start_us));
            frames = 0;
            fps_start_us = now;
        }
        // Vsync usually paces present(); without it, sleep out the rest of the frame.
        if (now - frame_start < kFrameUs) clock.sleep_us(kFrameUs - (now - frame_start));
    }
    if (s.procs[PROC_QUIT]) s.procs[PROC_QUIT]();
    engine::SetRenderer(nullptr);
    s.window = nullptr;
}
