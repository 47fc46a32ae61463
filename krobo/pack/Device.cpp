// Device loop: render, run the due ticks, present; sleeps between frames so an idle menu
// does not spin a core. Under QUINTET_FAST the virtual clock runs the ticks back to back.
#include "pack/Device.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "host/automation.h"
#include "host/clock.h"
#include "host/renderer.h"
#include "host/window.h"
#include "pack/FormWindow.h"
#include "pack/Timer.h"

namespace pack {
namespace {
constexpr uint64_t kTickUs = 1000000 / TDevice::Speed;
constexpr int kMaxCatchUp = 8;  // a long stall runs at most this many ticks in a row
}  // namespace

TDevice::TDevice() = default;
TDevice::~TDevice() {
    Finalize();
}

bool TDevice::Headless() const {
    return window_ && window_->headless();
}

bool TDevice::Initialize(const std::string& caption) {
    host::Automation& automation = host::Automation::get();
    host::WindowDesc desc;
    desc.title = caption;
    desc.logical_w = Width;
    desc.logical_h = Height;
    desc.backend = host::Backend::Renderer;
    desc.resizable = false;
    desc.vsync = false;
    desc.codepage = 1251;
    desc.headless = automation.headless();
    std::string error;
    window_ = host::Window::create(desc, &error);
    if (!window_) {
        std::fprintf(stderr, "krobo: %s\n", error.c_str());
        return false;
    }
    automation.set_codepage(1251);
    SetMainWindow(window_.get());
    canvas_.SetRenderer(window_->renderer());
    canvas_.SetTargetSize(Width, Height);
    initialized_ = true;
    if (Events.OnInitialize && !Events.OnInitialize()) return false;
    return true;
}

void TDevice::Finalize() {
    if (!initialized_) return;
    initialized_ = false;
    if (Events.OnFinalize) Events.OnFinalize();
    canvas_.SetRenderer(nullptr);
    SetMainWindow(nullptr);
    window_.reset();
}

void TDevice::HideCursor() {
    if (window_) window_->show_cursor(false);
}

void TDevice::RenderFrame() {
    host::Renderer* r = canvas_.Renderer();
    if (!r) return;
    r->set_clip(0, 0, 0, 0);
    r->clear(0xFF000000u);
    if (Events.OnRender) Events.OnRender();
    host::Automation::get().prepare_frame(tick_, *window_);
    r->present();
}

void TDevice::RunTick() {
    host::Automation& automation = host::Automation::get();
    automation.feed(tick_, *window_);
    host::Event ev;
    while (window_->poll_event(ev)) {
        if (ev.type == host::EventType::Close) quit_ = true;
        if (Events.OnEvent) Events.OnEvent(ev);
    }
    if (Events.OnProcess) Events.OnProcess();
    if (automation.wants_shots() && !automation.shots_at(tick_).empty()) {
        RenderFrame();  // the frame of the state after this tick
        automation.take_shots(tick_, *window_);
    }
    ++tick_;
    if (automation.should_stop(tick_)) quit_ = true;
}

void TDevice::Run() {
    host::Automation& automation = host::Automation::get();
    host::Clock clock(automation.fast());
    if (automation.fast()) fps_ = Speed;
    TFixedStep timer(Speed, kMaxCatchUp);
    timer.Start(clock.now_us());
    uint64_t fps_start = clock.now_us();
    int frames = 0;
    while (!quit_) {
        if (automation.fast()) {
            RunTick();
            if (Events.OnFrame) Events.OnFrame();
            if (!Headless() && tick_ % 2 == 0) RenderFrame();
            clock.advance_us(kTickUs);
            continue;
        }
        // Render, run the due ticks, present (the frame shows the state before the ticks,
        // as the timer of the original did).
        host::Renderer* r = canvas_.Renderer();
        r->set_clip(0, 0, 0, 0);
        r->clear(0xFF000000u);
        if (Events.OnRender) Events.OnRender();
        uint64_t now = clock.now_us();
        for (int due = timer.Due(now); due > 0 && !quit_; --due) RunTick();
        automation.prepare_frame(tick_, *window_);
        r->present();
        if (Events.OnFrame) Events.OnFrame();
        ++frames;
        now = clock.now_us();
        if (now - fps_start >= 1000000) {
            fps_ = int(uint64_t(frames) * 1000000 / (now - fps_start));
            frames = 0;
            fps_start = now;
        }
        // One plain sleep to the next tick: waking a little late only moves the frame, the
        // ticks still fall due by the clock, and the spin of a precise sleep cost more CPU
        // than the drawing.
        if (timer.NextUs() > now)
            std::this_thread::sleep_for(std::chrono::microseconds(timer.NextUs() - now));
    }
    if (Events.OnState) automation.write_state(Events.OnState());
}

}  // namespace pack
