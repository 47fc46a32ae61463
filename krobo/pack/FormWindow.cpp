// The tool window over a second host window with the Renderer backend.
#include "pack/FormWindow.h"

#include "host/automation.h"
#include "host/renderer.h"
#include "host/window.h"

namespace pack {

namespace {
host::Window* g_main = nullptr;
}

void SetMainWindow(host::Window* w) {
    g_main = w;
}

bool Scripted() {
    return host::Automation::get().scripted();
}
bool HeadlessRun() {
    return host::Automation::get().headless();
}

std::unique_ptr<TFormWindow> TFormWindow::Create(const std::string& caption, int w, int h, int x,
                                                 int y, bool alwaysOnTop, TImages* images,
                                                 TFonts* fonts) {
    if (host::Automation::get().headless()) return nullptr;
    host::WindowDesc d;
    d.title = caption;
    d.logical_w = w;
    d.logical_h = h;
    d.backend = host::Backend::Renderer;
    d.resizable = false;
    d.always_on_top = alwaysOnTop;
    d.centered = false;
    d.visible = false;
    d.vsync = false;
    d.codepage = 1251;
    std::unique_ptr<TFormWindow> f(new TFormWindow());
    f->window_ = host::Window::create(d);
    if (!f->window_) return nullptr;
    f->window_->set_position(x, y);
    f->canvas_.SetRenderer(f->window_->renderer());
    f->images_ = images;
    f->fonts_ = fonts;
    return f;
}

TFormWindow::~TFormWindow() {
    if (host::Renderer* r = canvas_.Renderer()) {
        if (images_) images_->Forget(r);
        if (fonts_) fonts_->Forget(r);
    }
}

void TFormWindow::Show() {
    window_->show();
    window_->set_always_on_top(true);
    if (!g_main) return;
    g_main->raise();  // a window manager hands the keyboard back to the main form
    // Without one nothing does: the window shown last holds the keyboard, and raising takes
    // nothing back. The main form is shown again (it gets the keyboard so), and this window
    // raised over it once more.
    int l = 0, t = 0, r = 0, b = 0;
    g_main->frame_size(l, t, r, b);
    if (g_main->headless() || g_main->fullscreen() || l || t || r || b) return;
    g_main->hide();
    g_main->show();
    window_->raise();
}
void TFormWindow::Hide() {
    window_->hide();
}
bool TFormWindow::Poll(host::Event& e) {
    return window_->poll_event(e);
}

void TFormWindow::BeginFrame(uint32_t color) {
    if (host::Renderer* r = canvas_.Renderer()) {
        r->set_clip(0, 0, 0, 0);
        r->clear(color);
    }
}

void TFormWindow::Present() {
    if (host::Renderer* r = canvas_.Renderer()) r->present();
}

}  // namespace pack
