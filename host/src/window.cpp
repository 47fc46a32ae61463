// The game window over SDL: fixed logical size with letterboxed scaling, three drawing
// backends, event translation, and an off-screen form for headless runs.
#include "host/window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

#include "host/automation.h"
#include "host/fonts.h"
#include "host/system.h"
#include "keymap.h"
#include "sdl_renderer.h"
#include "video.h"
#include "x11_placement.h"

namespace host {

struct Window::Impl {
    WindowDesc desc;
    bool headless = false;
    bool uses_video = false;  // holds a reference on SDL video
    SDL_Window* win = nullptr;
    SDL_Renderer* screen = nullptr;  // presents frames in a visible window
    SDL_Texture* screen_tex = nullptr;
    int screen_tex_w = 0, screen_tex_h = 0;
    Uint32 screen_format = SDL_PIXELFORMAT_ARGB8888;  // of screen_tex
    std::vector<uint32_t> upload;  // the frame with red and blue swapped, for ABGR textures
    SDL_GLContext gl = nullptr;
    std::unique_ptr<SurfaceRenderer> surface_renderer;
    std::deque<Event> queue;
    std::vector<uint32_t> frame;
    int frame_w = 0, frame_h = 0;
    bool capture = true;
    bool key_repeat = true;
    bool input_enabled = true;
    bool fullscreen = false;
    bool visible = true;
    int headless_client_w = 0, headless_client_h = 0;
    SDL_Rect windowed{0, 0, 0, 0};  // position and size to return to from fullscreen
    std::string title;

    ~Impl();
    void show_frame(const uint32_t* argb, int w, int h, int pitch);
    void output_size(int& w, int& h) const;
    bool to_logical(int wx, int wy, int& lx, int& ly) const;
    void translate(const SDL_Event& e);
    void push(const Event& e) { queue.push_back(e); }
    void apply_fullscreen(bool on);
};

namespace {

// Windows receive the SDL events of their own SDL window id.
std::map<Uint32, Window::Impl*>& registry() {
    static std::map<Uint32, Window::Impl*> r;
    return r;
}

void dispatch(const SDL_Event& e) {
    auto& reg = registry();
    Uint32 id = 0;
    switch (e.type) {
        case SDL_WINDOWEVENT: id = e.window.windowID; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: id = e.key.windowID; break;
        case SDL_TEXTINPUT: id = e.text.windowID; break;
        case SDL_MOUSEMOTION: id = e.motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: id = e.button.windowID; break;
        case SDL_MOUSEWHEEL: id = e.wheel.windowID; break;
        case SDL_QUIT:
            // A signal or the session asking every window to close.
            for (auto& [wid, impl] : reg) impl->translate(e);
            return;
        default: return;
    }
    auto it = reg.find(id);
    if (it != reg.end()) {
        it->second->translate(e);
    } else if (reg.size() == 1 && e.type != SDL_WINDOWEVENT) {
        // Keyboard events without a focused window id go to the only window.
        reg.begin()->second->translate(e);
    }
}

// The streaming texture format the window renderer takes without converting: a software
// renderer its window's own (XRGB has the bytes of ARGB, alpha ignored); the GL renderer
// RGBA bytes (Mesa converts BGRA uploads pixel by pixel, a swap of red and blue is cheaper).
Uint32 screen_texture_format(SDL_Renderer* r, SDL_Window* w) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
    if (info.flags & SDL_RENDERER_SOFTWARE)
        return SDL_GetWindowPixelFormat(w) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                     : SDL_PIXELFORMAT_ARGB8888;
    if (std::strcmp(info.name, "opengl") == 0) return SDL_PIXELFORMAT_ABGR8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

void pump_all() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
}

}  // namespace

Window::Impl::~Impl() {
    if (win) registry().erase(SDL_GetWindowID(win));
    surface_renderer.reset();
    if (screen_tex) SDL_DestroyTexture(screen_tex);
    if (screen) SDL_DestroyRenderer(screen);
    if (gl) SDL_GL_DeleteContext(gl);
    if (win) SDL_DestroyWindow(win);
    if (uses_video) video_release();
}

void Window::Impl::output_size(int& w, int& h) const {
    w = desc.logical_w;
    h = desc.logical_h;
    if (!win) return;
    if (screen)
        SDL_GetRendererOutputSize(screen, &w, &h);
    else if (gl)
        SDL_GL_GetDrawableSize(win, &w, &h);
    else
        SDL_GetWindowSize(win, &w, &h);
}

bool Window::Impl::to_logical(int wx, int wy, int& lx, int& ly) const {
    if (!win) {
        lx = wx;
        ly = wy;
        return true;
    }
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(win, &ww, &wh);
    output_size(ow, oh);
    // Window points to output pixels (high-dpi), then into the letterboxed picture.
    double px = ww > 0 ? wx * static_cast<double>(ow) / ww : wx;
    double py = wh > 0 ? wy * static_cast<double>(oh) / wh : wy;
    Letterbox b = letterbox(desc.logical_w, desc.logical_h, ow, oh);
    if (b.w <= 0 || b.h <= 0) return false;
    lx = static_cast<int>(std::floor((px - b.x) * desc.logical_w / b.w));
    ly = static_cast<int>(std::floor((py - b.y) * desc.logical_h / b.h));
    return true;
}

void Window::Impl::show_frame(const uint32_t* argb, int w, int h, int pitch) {
    if (capture) {
        frame.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame[static_cast<size_t>(y) * w + x] = argb[static_cast<size_t>(y) * pitch + x] | 0xFF000000u;
        frame_w = w;
        frame_h = h;
    }
    if (!screen) return;
    if (!screen_tex || screen_tex_w != w || screen_tex_h != h) {
        if (screen_tex) SDL_DestroyTexture(screen_tex);
        screen_tex = SDL_CreateTexture(screen, screen_format, SDL_TEXTUREACCESS_STREAMING, w, h);
        screen_tex_w = w;
        screen_tex_h = h;
        if (!screen_tex) return;
        SDL_SetTextureBlendMode(screen_tex, SDL_BLENDMODE_NONE);
    }
    if (screen_format == SDL_PIXELFORMAT_ABGR8888) {
        upload.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const uint32_t* in = argb + static_cast<size_t>(y) * pitch;
            uint32_t* out = upload.data() + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = (in[x] & 0xFF00FF00u) | ((in[x] >> 16) & 0xFFu) | ((in[x] & 0xFFu) << 16);
        }
        SDL_UpdateTexture(screen_tex, nullptr, upload.data(), w * 4);
    } else {
        SDL_UpdateTexture(screen_tex, nullptr, argb, pitch * 4);
    }
    int ow = 0, oh = 0;
    output_size(ow, oh);
    Letterbox b = letterbox(w, h, ow, oh);
    // Whole-number scales stay sharp; others are smoothed.
    bool whole = b.w % w == 0 && b.h % h == 0;
    SDL_SetTextureScaleMode(screen_tex, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
    SDL_RenderClear(screen);
    SDL_Rect dst{b.x, b.y, b.w, b.h};
    SDL_RenderCopy(screen, screen_tex, nullptr, &dst);
    SDL_RenderPresent(screen);
}

void Window::Impl::translate(const SDL_Event& e) {
    Event ev;
    if (!input_enabled && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
                           e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                           e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL))
        return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCodes k = translate_sdl_key(e.key.keysym.scancode, e.key.keysym.sym);
            if (k.vk == 0 && k.dik == 0) return;
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat && !key_repeat) return;
            ev.type = down ? EventType::KeyDown : EventType::KeyUp;
            ev.vk = k.vk;
            ev.scan = k.dik;
            ev.repeat = down && e.key.repeat != 0;
            push(ev);
            // Keys that Windows also reported as characters but SDL has no text for.
            if (down && (k.vk == 8 || k.vk == 9 || k.vk == 13 || k.vk == 27)) {
                Event c;
                c.type = EventType::Char;
                c.ch = static_cast<uint8_t>(k.vk);
                c.unicode = static_cast<char32_t>(k.vk);
                c.repeat = ev.repeat;
                push(c);
            }
            return;
        }
        case SDL_TEXTINPUT: {
            for (char32_t cp : utf8_decode(e.text.text)) {
                Event c;
                c.type = EventType::Char;
                c.unicode = cp;
                c.ch = desc.codepage == 1251 ? unicode_to_cp1251(cp) : unicode_to_cp1252(cp);
                push(c);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            ev.type = EventType::MouseMove;
            to_logical(e.motion.x, e.motion.y, ev.x, ev.y);
            push(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT: ev.button = MouseButton::Left; break;
                case SDL_BUTTON_RIGHT: ev.button = MouseButton::Right; break;
                case SDL_BUTTON_MIDDLE: ev.button = MouseButton::Middle; break;
                default: return;
            }
            to_logical(e.button.x, e.button.y, ev.x, ev.y);
            push(ev);
            return;
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return;
            ev.type = EventType::Wheel;
            ev.wheel = notches;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            to_logical(mx, my, ev.x, ev.y);
            push(ev);
            return;
        }
        case SDL_QUIT:
            ev.type = EventType::Close;
            push(ev);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = EventType::FocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = EventType::FocusLost; break;
                case SDL_WINDOWEVENT_MINIMIZED: ev.type = EventType::Minimized; break;
                case SDL_WINDOWEVENT_RESTORED: ev.type = EventType::Restored; break;
                case SDL_WINDOWEVENT_MOVED:
                    ev.type = EventType::Moved;
                    ev.x = e.window.data1;
                    ev.y = e.window.data2;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ev.type = EventType::Resized;
                    ev.x = e.window.data1;
                    ev.y = e.window.data2;
                    break;
                case SDL_WINDOWEVENT_CLOSE: ev.type = EventType::Close; break;
                default: return;
            }
            push(ev);
            return;
        default: return;
    }
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::create(const WindowDesc& desc, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->desc = desc;
    if (impl->desc.logical_w <= 0 || impl->desc.logical_h <= 0) {
        if (error) *error = "logical size must be positive";
        return nullptr;
    }
    impl->headless = desc.headless || headless_env();
    impl->fullscreen = desc.fullscreen;
    impl->visible = desc.visible;
    impl->title = desc.title;
    impl->headless_client_w = desc.client_w > 0 ? desc.client_w : desc.logical_w;
    impl->headless_client_h = desc.client_h > 0 ? desc.client_h : desc.logical_h;
    const char* shot = std::getenv("QUINTET_SHOT");
    impl->capture = impl->headless || (shot && *shot) || desc.backend != Backend::OpenGL;

    if (impl->headless && desc.backend != Backend::OpenGL) {
        if (desc.backend == Backend::Renderer) {
            impl->surface_renderer = SurfaceRenderer::create(desc.logical_w, desc.logical_h, error);
            if (!impl->surface_renderer) return nullptr;
            Impl* raw = impl.get();
            impl->surface_renderer->set_present_hook(
                [raw](const uint32_t* p, int w, int h, int pitch) { raw->show_frame(p, w, h, pitch); });
        }
        return std::unique_ptr<Window>(new Window(std::move(impl)));
    }

    // A visible window, or (OpenGL headless) a hidden one on the off-screen driver.
    if (!video_acquire(impl->headless, error)) return nullptr;
    impl->uses_video = true;
    Uint32 flags = 0;
    if (desc.backend == Backend::OpenGL) flags |= SDL_WINDOW_OPENGL;
    if (impl->headless || !desc.visible) flags |= SDL_WINDOW_HIDDEN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (desc.always_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (desc.backend == Backend::OpenGL) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.gl_depth_bits);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    }
    int pos = desc.centered ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    impl->win = SDL_CreateWindow(desc.title.c_str(), pos, pos, impl->headless_client_w,
                                 impl->headless_client_h, flags);
    if (!impl->win) {
        if (error) *error = std::string("cannot create window: ") + SDL_GetError();
        return nullptr;
    }
    registry()[SDL_GetWindowID(impl->win)] = impl.get();

    if (desc.backend == Backend::OpenGL) {
        impl->gl = SDL_GL_CreateContext(impl->win);
        if (!impl->gl) {
            if (error) *error = std::string("cannot create OpenGL context: ") + SDL_GetError();
            return nullptr;
        }
        SDL_GL_MakeCurrent(impl->win, impl->gl);
        // Adaptive sync first, then plain vsync; none when refused.
        if (desc.vsync && !impl->headless) {
            if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        } else {
            SDL_GL_SetSwapInterval(0);
        }
        if (desc.fullscreen && !impl->headless) impl->apply_fullscreen(true);
        return std::unique_ptr<Window>(new Window(std::move(impl)));
    }

    Uint32 rflags = desc.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    impl->screen = SDL_CreateRenderer(impl->win, -1, SDL_RENDERER_ACCELERATED | rflags);
    if (!impl->screen) impl->screen = SDL_CreateRenderer(impl->win, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->screen) {
        if (error) *error = std::string("cannot create window renderer: ") + SDL_GetError();
        return nullptr;
    }
    impl->screen_format = screen_texture_format(impl->screen, impl->win);
    if (desc.backend == Backend::Renderer) {
        impl->surface_renderer = SurfaceRenderer::create(desc.logical_w, desc.logical_h, error);
        if (!impl->surface_renderer) return nullptr;
        Impl* raw = impl.get();
        impl->surface_renderer->set_present_hook(
            [raw](const uint32_t* p, int w, int h, int pitch) { raw->show_frame(p, w, h, pitch); });
    }
    // A black first picture instead of whatever the compositor had.
    SDL_SetRenderDrawColor(impl->screen, 0, 0, 0, 255);
    SDL_RenderClear(impl->screen);
    SDL_RenderPresent(impl->screen);
    // After the renderer: SDL may have made the X window anew for it.
    if (desc.fullscreen && !impl->headless) impl->apply_fullscreen(true);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::headless() const { return impl_->headless; }

void Window::set_title(const std::string& utf8) {
    impl_->title = utf8;
    if (impl_->win) SDL_SetWindowTitle(impl_->win, utf8.c_str());
}

void Window::set_icon(const uint32_t* argb, int w, int h) {
    if (!impl_->win || !argb || w <= 0 || h <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(impl_->win, s);
    SDL_FreeSurface(s);
}

void Window::show() {
    impl_->visible = true;
    if (impl_->win && !impl_->headless) SDL_ShowWindow(impl_->win);
}

void Window::hide() {
    impl_->visible = false;
    if (impl_->win) SDL_HideWindow(impl_->win);
}

void Window::raise() {
    if (impl_->win && !impl_->headless) {
        SDL_ShowWindow(impl_->win);
        SDL_RestoreWindow(impl_->win);
        SDL_RaiseWindow(impl_->win);
    }
}

void Window::minimize() {
    if (impl_->win && !impl_->headless) SDL_MinimizeWindow(impl_->win);
}

void Window::restore() {
    if (impl_->win && !impl_->headless) SDL_RestoreWindow(impl_->win);
}

void Window::Impl::apply_fullscreen(bool on) {
    const bool was = (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) != 0;
    if (on && !was) {
        SDL_GetWindowPosition(win, &windowed.x, &windowed.y);
        SDL_GetWindowSize(win, &windowed.w, &windowed.h);
    }
    SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // With no window manager to answer SDL's request the window would keep its place and
    // size while SDL believes it covers the display: place it by hand, and put it back.
    if (!x11_unmanaged_fullscreen(win)) return;
    if (on) {
        SDL_Rect b{0, 0, 0, 0};
        int display = SDL_GetWindowDisplayIndex(win);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &b) == 0) x11_place(win, b, true);
    } else if (was && windowed.w > 0 && windowed.h > 0) {
        x11_place(win, windowed, false);
    }
}

void Window::set_fullscreen(bool on) {
    impl_->fullscreen = on;
    if (impl_->win && !impl_->headless) impl_->apply_fullscreen(on);
}

bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::set_client_size(int w, int h) {
    if (w <= 0 || h <= 0) return;
    impl_->headless_client_w = w;
    impl_->headless_client_h = h;
    if (!impl_->win) return;
    if (SDL_GetWindowFlags(impl_->win) & SDL_WINDOW_FULLSCREEN) {
        // The size to come back to when fullscreen ends.
        impl_->windowed.w = w;
        impl_->windowed.h = h;
    }
    SDL_SetWindowSize(impl_->win, w, h);
}

void Window::set_position(int x, int y) {
    if (impl_->win) SDL_SetWindowPosition(impl_->win, x, y);
}

void Window::center() {
    if (impl_->win) SDL_SetWindowPosition(impl_->win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::set_always_on_top(bool on) {
    if (impl_->win) SDL_SetWindowAlwaysOnTop(impl_->win, on ? SDL_TRUE : SDL_FALSE);
}

int Window::client_w() const {
    if (!impl_->win) return impl_->headless_client_w;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->win, &w, &h);
    return w;
}

int Window::client_h() const {
    if (!impl_->win) return impl_->headless_client_h;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->win, &w, &h);
    return h;
}

int Window::logical_w() const { return impl_->desc.logical_w; }
int Window::logical_h() const { return impl_->desc.logical_h; }
int Window::codepage() const { return impl_->desc.codepage; }

void Window::set_logical_size(int w, int h) {
    if (w <= 0 || h <= 0 || (w == impl_->desc.logical_w && h == impl_->desc.logical_h)) return;
    impl_->desc.logical_w = w;
    impl_->desc.logical_h = h;
    if (impl_->surface_renderer) {
        // Textures belong to the renderer: a new size means a new drawing surface.
        std::string err;
        auto r = SurfaceRenderer::create(w, h, &err);
        if (r) {
            Impl* raw = impl_.get();
            r->set_present_hook([raw](const uint32_t* p, int fw, int fh, int pitch) { raw->show_frame(p, fw, fh, pitch); });
            impl_->surface_renderer = std::move(r);
        }
    }
}

void Window::drawable_size(int& w, int& h) const { impl_->output_size(w, h); }

void Window::gl_viewport(int& x, int& y, int& w, int& h) const {
    int ow = 0, oh = 0;
    impl_->output_size(ow, oh);
    Letterbox b = letterbox(impl_->desc.logical_w, impl_->desc.logical_h, ow, oh);
    x = b.x;
    y = oh - b.y - b.h;  // GL counts rows from the bottom
    w = b.w;
    h = b.h;
}

bool Window::poll_event(Event& out) {
    if (impl_->win) pump_all();
    if (impl_->queue.empty()) return false;
    out = impl_->queue.front();
    impl_->queue.pop_front();
    return true;
}

bool Window::wait_event(Event& out, int timeout_ms) {
    if (poll_event(out)) return true;
    if (!impl_->win || impl_->headless || timeout_ms <= 0) return false;
    Uint32 end = SDL_GetTicks() + static_cast<Uint32>(timeout_ms);
    for (;;) {
        int left = static_cast<int>(end - SDL_GetTicks());
        if (left <= 0) return false;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, left)) dispatch(e);
        if (poll_event(out)) return true;
    }
}

void Window::push_event(const Event& e) { impl_->push(e); }

void Window::present(const uint32_t* argb, int w, int h, int pitch_pixels) {
    if (!argb || w <= 0 || h <= 0 || pitch_pixels < w) return;
    impl_->show_frame(argb, w, h, pitch_pixels);
}

Renderer* Window::renderer() { return impl_->surface_renderer.get(); }

bool Window::gl_make_current() {
    return impl_->gl && SDL_GL_MakeCurrent(impl_->win, impl_->gl) == 0;
}

void Window::gl_swap() {
    if (!impl_->gl) return;
    if (impl_->capture) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(impl_->win, &w, &h);
        std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
        GLint pack = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        glPixelStorei(GL_PACK_ALIGNMENT, pack);
        impl_->frame.resize(rows.size());
        for (int y = 0; y < h; ++y)  // GL rows run bottom to top
            for (int x = 0; x < w; ++x)
                impl_->frame[static_cast<size_t>(y) * w + x] =
                    rows[static_cast<size_t>(h - 1 - y) * w + x] | 0xFF000000u;
        impl_->frame_w = w;
        impl_->frame_h = h;
    }
    SDL_GL_SwapWindow(impl_->win);
}

void* Window::gl_proc(const char* name) { return impl_->gl ? SDL_GL_GetProcAddress(name) : nullptr; }

bool Window::read_frame(std::vector<uint32_t>& argb, int& w, int& h) {
    if (impl_->frame.empty()) return false;
    argb = impl_->frame;
    w = impl_->frame_w;
    h = impl_->frame_h;
    return true;
}

void Window::set_frame_capture(bool on) { impl_->capture = on || impl_->headless; }

void Window::set_mouse_position(int logical_x, int logical_y) {
    if (!impl_->win || impl_->headless) return;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(impl_->win, &ww, &wh);
    impl_->output_size(ow, oh);
    Letterbox b = letterbox(impl_->desc.logical_w, impl_->desc.logical_h, ow, oh);
    double px = b.x + (logical_x + 0.5) * b.w / impl_->desc.logical_w;
    double py = b.y + (logical_y + 0.5) * b.h / impl_->desc.logical_h;
    SDL_WarpMouseInWindow(impl_->win, static_cast<int>(px * ww / std::max(ow, 1)),
                          static_cast<int>(py * wh / std::max(oh, 1)));
}

void Window::show_cursor(bool on) {
    if (impl_->win && !impl_->headless) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void Window::set_key_repeat(bool on) { impl_->key_repeat = on; }

void Window::set_input_enabled(bool on) { impl_->input_enabled = on; }

bool Window::save_frame_png(const std::string& path, std::string* error) {
    if (impl_->frame.empty()) {
        if (error) *error = "no frame has been shown yet";
        return false;
    }
    return write_png(path, impl_->frame.data(), impl_->frame_w, impl_->frame_h, impl_->frame_w, error);
}

void* Window::native_handle() const { return impl_->win; }

bool Window::inject_sdl_event_for_test(const void* sdl_event) {
    if (!sdl_event) return false;
    impl_->translate(*static_cast<const SDL_Event*>(sdl_event));
    return true;
}

}  // namespace host
