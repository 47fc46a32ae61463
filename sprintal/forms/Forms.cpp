// The form over a host window and the application's message loop with its 20 ms timer ticks.
#include "Forms.h"

#include <algorithm>
#include <cstdio>

#include "host/automation.h"
#include "host/clock.h"
#include "host/system.h"
#include "host/window.h"

namespace forms {

TForm::TForm() {
    SetClientSize(640, 480);
}
TForm::~TForm() = default;

void TForm::SetClientSize(int w, int h) {
    normalW_ = w, normalH_ = h;
    resizeSurface(w, h);
}

void TForm::resizeSurface(int w, int h) {
    if (w == surface_.Width() && h == surface_.Height()) return;
    TBitmap fresh;
    fresh.SetSize(w, h);
    fresh.Canvas.Brush.Color = clBlack;
    fresh.Canvas.FillRect(Rect(0, 0, w, h));
    surface_ = fresh;
}

void TForm::AttachWindow(host::Window* w) {
    window_ = w;
    applyWindowState();
}

void TForm::SetBorderStyle(TBorderStyle s) {
    border_ = s;
    applyWindowState();
}

void TForm::SetWindowState(TWindowState s) {
    state_ = s;
    applyWindowState();
}

void TForm::applyWindowState() {
    if (!window_) return;
    // A maximised form without border covers the desktop: the host's desktop full screen,
    // its whole client filled with the 640 x 480 picture.
    const bool full = state_ == TWindowState::wsMaximized && border_ == TBorderStyle::bsNone;
    if (window_->fullscreen() != full) window_->set_fullscreen(full);
    SyncClientSize();
}

void TForm::SyncClientSize() {
    // A maximised form's picture is stretched over the whole desktop, pixels repeated, as the
    // window system stretched it: the window does that to the 640 x 480 surface, so the game
    // never draws (nor copies) a desktop-sized frame.
    const bool full = window_ && window_->fullscreen();
    if (window_) window_->set_fill_client(full);
    resizeSurface(normalW_, normalH_);
}

void TForm::SetOuterSize(int w, int h) {
    if (window_ && !window_->fullscreen()) window_->set_client_size(w - 8, h - 34);
}

void TForm::CenterOnDesktop() {
    if (window_ && !window_->fullscreen()) window_->center();
}

void ShowErrorBox(const std::string& caption, const std::string& text, host::Window* parent) {
    host::message_box(caption, text, host::MsgButtons::Ok, host::MsgIcon::Error,
                      host::MsgResult::Ok, parent);
}

void TApplication::CreateForm(TForm& form) {
    main_ = &form;
    if (form.OnCreate) form.OnCreate();
}

namespace {

// Windows reports either Ctrl key as VK_CONTROL in its key messages.
WORD FormKey(int vk) {
    if (vk == 162 || vk == 163) return VK_CONTROL;
    if (vk == 160 || vk == 161) return 16;
    if (vk == 164 || vk == 165) return 18;
    return WORD(vk);
}

struct Loop {
    TApplication& app;
    TForm& form;
    host::Window* window;
    TShiftState shift;
    bool dirty = true;

    void dispatch(const host::Event& e) {
        switch (e.type) {
            case host::EventType::KeyDown:
            case host::EventType::KeyUp: {
                WORD key = FormKey(e.vk);
                const bool down = e.type == host::EventType::KeyDown;
                if (key == VK_CONTROL) shift.Ctrl = down;
                if (key == 16) shift.Shift = down;
                if (key == 18) shift.Alt = down;
                if (down && key == 115 && shift.Alt) {  // Alt+F4 closes the form
                    app.Terminate();
                    break;
                }
                auto& handler = down ? form.OnKeyDown : form.OnKeyUp;
                if (handler) handler(key, shift);
                dirty = true;
                break;
            }
            case host::EventType::Resized:
                form.SyncClientSize();
                [[fallthrough]];
            case host::EventType::Restored:
            case host::EventType::FocusGained:
                if (form.OnPaint) form.OnPaint();
                dirty = true;
                break;
            case host::EventType::Close:
                app.Terminate();
                break;
            default:
                break;
        }
    }

    void present() {
        if (!window || !dirty) return;
        const TBitmap& s = form.Surface();
        window->present(s.Canvas.Bits(), s.Width(), s.Height(), s.Width());
        dirty = false;
    }
};

}  // namespace

int TApplication::Run() {
    if (terminated_ || !main_) return 1;
    host::Automation& am = host::Automation::get();
    host::WindowDesc desc;
    desc.title = main_->Caption;
    desc.logical_w = main_->ClientWidth();
    desc.logical_h = main_->ClientHeight();
    desc.backend = host::Backend::Framebuffer;
    desc.resizable = true;
    desc.codepage = 1251;
    desc.headless = am.headless();
    std::string error;
    std::unique_ptr<host::Window> window = host::Window::create(desc, &error);
    if (!window && !am.headless()) {
        ShowErrorBox(Title, "Cannot open the window: " + error, nullptr);
        return 1;
    }
    // Screenshots come from the form's surface: the window never needs to copy a frame.
    if (window) window->set_frame_capture(false);
    // A script drives the game: host drops the real devices' input from here on, while what
    // it pushes itself (the F key that --fullscreen presses) and window events still come.
    if (window && am.scripted()) window->set_input_enabled(false);
    main_->AttachWindow(window.get());
    Loop loop{*this, *main_, window.get(), {}};
    if (main_->OnPaint) main_->OnPaint();
    loop.present();

    host::Clock clock(am.fast());
    const uint64_t start = clock.now_us();
    std::vector<host::Event> scripted;
    for (uint64_t tick = 0; !terminated_ && !am.should_stop(tick); ++tick) {
        // Real input arrives as it comes until this tick is due; a script's at the tick.
        const uint64_t due = start + tick * kTickMs * 1000;
        host::Event e;
        while (window) {
            const uint64_t now = clock.now_us();
            const int wait = (!am.fast() && now < due) ? int((due - now + 999) / 1000) : 0;
            if (!window->wait_event(e, wait)) {
                // An off-screen window returns at once: sleep out the rest of the period.
                const uint64_t after = clock.now_us();
                if (!am.fast() && after < due) clock.sleep_us(due - after);
                break;
            }
            loop.dispatch(e);
            loop.present();
        }
        if (!window && !am.fast()) clock.sleep_us(due > clock.now_us() ? due - clock.now_us() : 0);
        // The script's events for this tick, through the window's queue like real input.
        if (window && am.scripted()) {
            am.feed(tick, *window);
            while (!terminated_ && window->poll_event(e)) loop.dispatch(e);
        } else if (!window) {
            scripted.clear();
            am.events_for_tick(tick, scripted);
            for (const host::Event& s : scripted) loop.dispatch(s);
        }
        if (terminated_) break;
        for (TTimer* t : main_->Timers) {
            const int every = std::max(1, t->Interval / kTickMs);
            if (t->Enabled && t->OnTimer && (tick + 1) % uint64_t(every) == 0) {
                t->OnTimer();
                loop.dirty = true;
            }
        }
        // The form's surface is the frame: shots are taken from it, shown or not.
        if (am.wants_shots()) {
            const TBitmap& s = main_->Surface();
            am.take_shots(tick, s.Canvas.Bits(), s.Width(), s.Height(), s.Width());
        }
        loop.present();
        if (am.fast()) clock.advance_us(kTickMs * 1000);
    }
    if (main_->OnAutomationState) am.write_state(main_->OnAutomationState());
    main_->AttachWindow(nullptr);
    return 0;
}

TApplication& Application() {
    static TApplication app;
    return app;
}

}  // namespace forms
