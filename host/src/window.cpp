// The game window over SDL: fixed logical size with letterboxed scaling, three drawing
// backends, event translation (Alt+Enter and pads included), and an off-screen form for
// headless runs.
#ifdef __EMSCRIPTEN__
#include "page_yield.h"
#endif
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

#include "gamepad_input.h"
#include "host/env.h"
#include "host/fonts.h"
#include "host/keys.h"
#include "host/png.h"
#include "host/program.h"
#include "host/window.h"
#include "keymap.h"
#include "scaler.h"
#include "sdl_renderer.h"
#include "video.h"
#include "x11_errors.h"
#include "x11_placement.h"
#include "x11_present.h"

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
    bool surface_path = false;     // frames are copied into the window's own surface
    // What the window surface holds on that path: bars and picture stay there between frames,
    // so a frame redraws only what changed. repaint: all of it is due (a new surface, an
    // expose, a resize, full screen on or off).
    bool repaint = true;
    const SDL_Surface* shown_surface = nullptr;
    const void* shown_pixels = nullptr;
    int shown_w = 0, shown_h = 0;
    Letterbox shown_box;
    std::vector<uint32_t> shown_frame;  // the last frame stretched into it
    FrameChanges changes;
    std::vector<PixelArea> written;
    std::vector<SDL_Rect> rects;
    std::unique_ptr<X11Present> server_scale;  // the X server repeats their pixels instead
    bool fill_client = false;                  // stretched over the client, shape not kept
    SDL_GLContext gl = nullptr;
    std::unique_ptr<SurfaceRenderer> surface_renderer;
    std::deque<Event> queue;
    std::vector<uint32_t> frame;
    int frame_w = 0, frame_h = 0;
    bool frame_valid = false;  // frame holds the last frame shown
    bool capture = false;
    bool uses_pads = false;
    std::unique_ptr<PadKeys> pads;
    uint32_t pointer_ms = 0;              // when the pad last moved the pointer
    double pointer_x = 0, pointer_y = 0;  // logical pointer position (mouse or right stick)
    bool swallow_return_up = false;       // the Enter of an Alt+Enter
    bool key_repeat = true;
    bool input_enabled = true;
    bool fullscreen = false;
    bool visible = true;
    int headless_client_w = 0, headless_client_h = 0;
    SDL_Rect windowed{0, 0, 0, 0};  // position and size to return to from fullscreen
    // The pointer: the shape chosen, whether the game last showed it in each screen mode
    // (-1: it never chose in that mode), and the system cursors made for the shapes.
    CursorShape cursor = CursorShape::Arrow;
    int cursor_shown_windowed = -1, cursor_shown_full = -1;
    SDL_Cursor* cursors[6] = {};
    bool mouse_captured = false;
    std::string title;

    ~Impl();
    void show_frame(const uint32_t* argb, int w, int h, int pitch);
    void output_size(int& w, int& h) const;
    bool to_logical(int wx, int wy, int& lx, int& ly) const;
    void translate(const SDL_Event& e);
    void push(const Event& e) { queue.push_back(e); }
    void apply_fullscreen(bool on);
    void set_fullscreen(bool on);
    bool alt_enter_applies() const;
    void alt_enter();
    void press_key(int vk);
    void translate_pad(const SDL_Event& e);
    void pad_removed(SDL_JoystickID pad);
    void pad_pointer();
    void blit_to_surface(const uint32_t* argb, int w, int h, int pitch);
    bool present_on_server(const uint32_t* argb, int w, int h, int pitch);
    // Where a w x h picture goes in an ow x oh output, and whether it is stretched smoothly.
    Letterbox picture_box(int w, int h, int ow, int oh) const;
    bool smooth(const Letterbox& b, int w, int h) const;
    void show_cursor(bool on);
    void apply_cursor_shape();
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
        case SDL_WINDOWEVENT:
            id = e.window.windowID;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            id = e.key.windowID;
            break;
        case SDL_TEXTINPUT:
            id = e.text.windowID;
            break;
        case SDL_MOUSEMOTION:
            id = e.motion.windowID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            id = e.button.windowID;
            break;
        case SDL_MOUSEWHEEL:
            id = e.wheel.windowID;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            pads_device_event(e);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto& [wid, impl] : reg) impl->pad_removed(e.cdevice.which);
            pads_device_event(e);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: {
            // Pads belong to no window: the focused one that takes them, else the first.
            Window::Impl* target = nullptr;
            SDL_Window* focus = SDL_GetKeyboardFocus();
            for (auto& [wid, impl] : reg) {
                if (!impl->pads) continue;
                if (!target || impl->win == focus) target = impl;
            }
            if (target) target->translate_pad(e);
            return;
        }
        case SDL_QUIT:
            // A signal or the session asking every window to close.
            for (auto& [wid, impl] : reg) impl->translate(e);
            return;
        default:
            return;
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

// The software renderer and GL renderers on a software driver (llvmpipe & co.).
bool screen_is_software(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    const char* gl_name = nullptr;
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        // The renderer's own context is current after its creation.
        using GetString = const GLubyte* (*)(GLenum);
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            gl_name = reinterpret_cast<const char*>(get(GL_RENDERER));
    }
    return renderer_is_software(info.name, info.flags, gl_name);
}

void set_sdl_icon(SDL_Window* win, const uint32_t* argb, int w, int h) {
    if (!argb || w <= 0 || h <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(win, s);
    SDL_FreeSurface(s);
}

void pump_all() {
#ifdef __EMSCRIPTEN__
    yield_to_page_if_due();
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) dispatch(e);
    // A window destroyed from outside asks to close, as its close button would.
    for (auto& [wid, impl] : registry())
        if (!impl->headless && x11_take_window_gone(impl->win)) {
            Event ev;
            ev.type = EventType::Close;
            impl->push(ev);
        }
}

}  // namespace

Window::Impl::~Impl() {
    if (win) registry().erase(SDL_GetWindowID(win));
    if (mouse_captured && win) SDL_CaptureMouse(SDL_FALSE);
    // Cursors die with SDL's video, which this window may be the last user of.
    if (win && !headless) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        for (SDL_Cursor*& c : cursors)
            if (c) SDL_FreeCursor(c), c = nullptr;
    }
    pads.reset();
    if (uses_pads) pads_release();
    surface_renderer.reset();
    server_scale.reset();
    if (screen_tex) SDL_DestroyTexture(screen_tex);
    if (screen) SDL_DestroyRenderer(screen);
    if (gl) SDL_GL_DeleteContext(gl);
    if (win) x11_destroy_window(win);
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
    Letterbox b = picture_box(desc.logical_w, desc.logical_h, ow, oh);
    if (b.w <= 0 || b.h <= 0) return false;
    lx = static_cast<int>(std::floor((px - b.x) * desc.logical_w / b.w));
    ly = static_cast<int>(std::floor((py - b.y) * desc.logical_h / b.h));
    return true;
}

void Window::Impl::blit_to_surface(const uint32_t* argb, int w, int h, int pitch) {
    SDL_Surface* ws = SDL_GetWindowSurface(win);  // made anew by SDL after a resize
    if (!ws) return;
    const Letterbox b = picture_box(w, h, ws->w, ws->h);
    if (b.w <= 0 || b.h <= 0) return;
    if (ws != shown_surface || ws->pixels != shown_pixels || ws->w != shown_w || ws->h != shown_h ||
        b.x != shown_box.x || b.y != shown_box.y || b.w != shown_box.w || b.h != shown_box.h)
        repaint = true;
    if (repaint) {
        const Uint32 black = SDL_MapRGB(ws->format, 0, 0, 0);
        const SDL_Rect bars[4] = {{0, 0, ws->w, b.y},
                                  {0, b.y + b.h, ws->w, ws->h - b.y - b.h},
                                  {0, b.y, b.x, b.h},
                                  {b.x + b.w, b.y, ws->w - b.x - b.w, b.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_FillRect(ws, &r, black);
        shown_frame.clear();
    }
    // XRGB and ARGB have the same bytes: the frame is wrapped in the window's own format, so
    // every blit below is a plain copy or SDL's same-format stretch.
    const Uint32 wf = ws->format->format;
    const bool same = wf == SDL_PIXELFORMAT_RGB888 || wf == SDL_PIXELFORMAT_ARGB8888;
    SDL_Rect dst{b.x, b.y, b.w, b.h};
    const SDL_Rect* update = &dst;  // what changed on the surface
    int n_update = 1;
    if ((b.w == w && b.h == h) || !smooth(b, w, h) || !same) {
        if (fill_client && same && !(b.w == w && b.h == h) && SDL_LockSurface(ws) == 0) {
            // SDL's own stretch steps from half a pixel in; a filled client picks as the games
            // did.
            stretch_nearest(argb, w, h, pitch, static_cast<uint32_t*>(ws->pixels), b.w, b.h,
                            ws->pitch / 4);
            SDL_UnlockSurface(ws);
        } else {
            SDL_Surface* src =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, pitch * 4,
                                                   same ? wf : Uint32(SDL_PIXELFORMAT_ARGB8888));
            if (!src) return;
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            if (b.w == w && b.h == h)
                SDL_BlitSurface(src, nullptr, ws, &dst);
            else
                SDL_BlitScaled(src, nullptr, ws, &dst);
            SDL_FreeSurface(src);
        }
        shown_frame.clear();
    } else if (SDL_LockSurface(ws) == 0) {
        // Only the stretched pixels that read a changed part of the frame.
        find_changes(argb, w, h, pitch, shown_frame, changes);
        stretch_changes(argb, w, h, pitch,
                        static_cast<uint32_t*>(ws->pixels) + b.y * (ws->pitch / 4) + b.x, b.w, b.h,
                        ws->pitch / 4, changes, written);
        SDL_UnlockSurface(ws);
        rects.clear();
        for (const PixelArea& a : written)
            rects.push_back({b.x + a.x0, b.y + a.y0, a.x1 - a.x0, a.y1 - a.y0});
        update = rects.data();
        n_update = static_cast<int>(rects.size());
    }
    if (repaint)
        SDL_UpdateWindowSurface(win);
    else if (n_update > 0)
        SDL_UpdateWindowSurfaceRects(win, update, n_update);
    repaint = false;
    shown_surface = ws;
    shown_pixels = ws->pixels;
    shown_w = ws->w;
    shown_h = ws->h;
    shown_box = b;
}

Letterbox Window::Impl::picture_box(int w, int h, int ow, int oh) const {
    if (fill_client) return Letterbox{0, 0, ow, oh};
    return letterbox(w, h, ow, oh);
}

bool Window::Impl::smooth(const Letterbox& b, int w, int h) const {
    // Whole-number scales stay sharp, others are smoothed; a filled client is always sharp.
    return !fill_client && (b.w % w != 0 || b.h % h != 0);
}

bool Window::Impl::present_on_server(const uint32_t* argb, int w, int h, int pitch) {
    if (!server_scale) return false;
    int ow = 0, oh = 0;
    output_size(ow, oh);
    const Letterbox b = picture_box(w, h, ow, oh);
    if (b.w <= 0 || b.h <= 0) return true;  // nothing of the picture fits
    // A server without a GPU smooths more slowly than scaler.cpp: the machine as a whole would
    // pay more. Repeating pixels costs it no more than the copy it makes anyway.
    if (smooth(b, w, h)) return false;
    // The window surface no longer holds what the window shows.
    repaint = true;
    if (server_scale->present(argb, w, h, pitch, b.x, b.y, b.w, b.h, ow, oh)) return true;
    server_scale.reset();  // refused once: the window's surface from now on
    return false;
}

void Window::Impl::show_frame(const uint32_t* argb, int w, int h, int pitch) {
    frame_valid = capture;
    if (capture) {
        frame.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame[static_cast<size_t>(y) * w + x] =
                    argb[static_cast<size_t>(y) * pitch + x] | 0xFF000000u;
        frame_w = w;
        frame_h = h;
    }
    if (surface_path) {
        if (!present_on_server(argb, w, h, pitch)) blit_to_surface(argb, w, h, pitch);
        return;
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
    Letterbox b = picture_box(w, h, ow, oh);
    SDL_SetTextureScaleMode(screen_tex,
                            smooth(b, w, h) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(screen, 0, 0, 0, 255);
    SDL_RenderClear(screen);
    SDL_Rect dst{b.x, b.y, b.w, b.h};
    SDL_RenderCopy(screen, screen_tex, nullptr, &dst);
    SDL_RenderPresent(screen);
}

void Window::Impl::translate(const SDL_Event& e) {
    Event ev;
    if (!input_enabled &&
        (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
         e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL))
        return;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCodes k = translate_sdl_key(e.key.keysym.scancode, e.key.keysym.sym);
            if (k.vk == 0 && k.dik == 0) return;
            bool down = e.type == SDL_KEYDOWN;
            if (k.vk == vk::RETURN && alt_enter_applies()) {
                if (down && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) alt_enter();
                    swallow_return_up = true;
                    return;
                }
                if (!down && swallow_return_up) {
                    swallow_return_up = false;
                    return;
                }
            }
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
            pointer_x = ev.x;
            pointer_y = ev.y;
            push(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    ev.button = MouseButton::Left;
                    break;
                case SDL_BUTTON_RIGHT:
                    ev.button = MouseButton::Right;
                    break;
                case SDL_BUTTON_MIDDLE:
                    ev.button = MouseButton::Middle;
                    break;
                default:
                    return;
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
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    ev.type = EventType::FocusGained;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ev.type = EventType::FocusLost;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    ev.type = EventType::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    repaint = true;
                    ev.type = EventType::Restored;
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    ev.type = EventType::Moved;
                    ev.x = e.window.data1;
                    ev.y = e.window.data2;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    repaint = true;
                    ev.type = EventType::Resized;
                    ev.x = e.window.data1;
                    ev.y = e.window.data2;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    ev.type = EventType::Close;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    repaint = true;  // the server may have lost the bars too
                    ev.type = EventType::Exposed;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Under capture (a button held) the pointer stays the window's.
                    if (SDL_GetMouseState(nullptr, nullptr) != 0) return;
                    ev.type = EventType::MouseLeft;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    repaint = true;
                    return;
                default:
                    return;
            }
            push(ev);
            return;
        default:
            return;
    }
}

bool Window::Impl::alt_enter_applies() const {
    const ProgramInfo* info = program_info();
    return desc.alt_enter && (!info || info->has_windowed_mode);
}

void Window::Impl::press_key(int vk) {
    Event e;
    e.type = EventType::KeyDown;
    e.vk = vk;
    e.scan = dik_from_vk(vk);
    push(e);
    e.type = EventType::KeyUp;
    push(e);
}

void Window::Impl::alt_enter() {
    // A game with its own full-screen key keeps its own idea of the screen: press that key.
    const ProgramInfo* info = program_info();
    if (info && info->fullscreen_key)
        press_key(info->fullscreen_key);
    else {
        set_fullscreen(!fullscreen);
        // The game does not know its screen mode changed: give the pointer back the state the
        // game chose for the mode now entered (a pointer hidden for full screen comes back).
        const int shown = fullscreen ? cursor_shown_full : cursor_shown_windowed;
        if (shown >= 0 || !fullscreen) {
            const bool on = shown != 0;
            if (win && !headless) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
        }
    }
}

void Window::Impl::translate_pad(const SDL_Event& e) {
    if (!pads || !input_enabled) return;
    std::vector<Event> out;
    pads->on_event(e, out);
    for (Event& ev : out) {
        ev.x = static_cast<int>(pointer_x);
        ev.y = static_cast<int>(pointer_y);
        push(ev);
    }
}

void Window::Impl::pad_removed(SDL_JoystickID pad) {
    if (!pads) return;
    std::vector<Event> out;
    pads->release_pad(pad, out);  // nothing stays held by a pad that is gone
    for (Event& ev : out) {
        ev.x = static_cast<int>(pointer_x);
        ev.y = static_cast<int>(pointer_y);
        push(ev);
    }
}

void Window::Impl::pad_pointer() {
    if (!pads || !pads->moves_pointer() || !input_enabled) return;
    const uint32_t now = SDL_GetTicks();
    const uint32_t dt = now - pointer_ms;
    pointer_ms = now;
    if (!pads->stick_pointer(dt, pointer_x, pointer_y)) return;
    pointer_x = std::clamp(pointer_x, 0.0, desc.logical_w - 1.0);
    pointer_y = std::clamp(pointer_y, 0.0, desc.logical_h - 1.0);
    Event ev;
    ev.type = EventType::MouseMove;
    ev.x = static_cast<int>(pointer_x);
    ev.y = static_cast<int>(pointer_y);
    push(ev);
}

void Window::Impl::set_fullscreen(bool on) {
    fullscreen = on;
    if (win && !headless) apply_fullscreen(on);
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::finish_create(std::unique_ptr<Impl> impl,
                                              bool press_fullscreen_key) {
    const ProgramInfo* info = program_info();
    if (info && info->icon && info->icon->argb && impl->win)
        set_sdl_icon(impl->win, info->icon->argb, info->icon->size, info->icon->size);
    if (impl->win && !impl->headless && impl->desc.gamepad && gamepad_map() && pads_acquire()) {
        impl->uses_pads = true;
        impl->pads = std::make_unique<PadKeys>(*gamepad_map());
        impl->pointer_ms = SDL_GetTicks();
        impl->pointer_x = impl->desc.logical_w / 2.0;
        impl->pointer_y = impl->desc.logical_h / 2.0;
    }
    if (press_fullscreen_key) impl->press_key(info->fullscreen_key);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool start_video(bool headless, std::string* error) {
    return video_acquire(headless || headless_env(), error);
}

void stop_video() {
    video_release();
}

std::unique_ptr<Window> Window::create(const WindowDesc& desc, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->desc = desc;
    if (impl->desc.logical_w <= 0 || impl->desc.logical_h <= 0) {
        if (error) *error = "logical size must be positive";
        return nullptr;
    }
    impl->headless = desc.headless || headless_env();
    // The first window a program opens starts as --fullscreen / --windowed asked; a game
    // with its own full-screen key gets that key pressed instead, so its state follows.
    static bool first_window = true;
    bool press_fullscreen_key = false;
    if (first_window && !impl->headless) {
        first_window = false;
        const ProgramInfo* info = program_info();
        const auto& want = program_options().fullscreen;
        if (info && want) {
            if (!info->fullscreen_key)
                impl->desc.fullscreen = *want;
            else
                press_fullscreen_key = *want && !desc.fullscreen;
        }
    }
    impl->fullscreen = impl->desc.fullscreen;
    impl->visible = desc.visible;
    impl->title = desc.title;
    impl->headless_client_w = desc.client_w > 0 ? desc.client_w : desc.logical_w;
    impl->headless_client_h = desc.client_h > 0 ? desc.client_h : desc.logical_h;
    // Screenshots still work for a game that never asks for capture itself.
    impl->capture = shots_env();

    if (impl->headless && desc.backend != Backend::OpenGL) {
        if (desc.backend == Backend::Renderer) {
            impl->surface_renderer = SurfaceRenderer::create(desc.logical_w, desc.logical_h, error);
            if (!impl->surface_renderer) return nullptr;
            Impl* raw = impl.get();
            impl->surface_renderer->set_present_hook(
                [raw](const uint32_t* p, int w, int h, int pitch) {
                    raw->show_frame(p, w, h, pitch);
                });
        }
        return finish_create(std::move(impl), press_fullscreen_key);
    }

    // A visible window, or (OpenGL headless) a hidden one on the off-screen driver.
    if (!video_acquire(impl->headless, error)) return nullptr;
    impl->uses_video = true;
    Uint32 flags = 0;
    if (desc.backend == Backend::OpenGL) flags |= SDL_WINDOW_OPENGL;
    if (impl->headless || !desc.visible) flags |= SDL_WINDOW_HIDDEN;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (desc.always_on_top) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (desc.backend == Backend::OpenGL) {
        SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
        // The page has WebGL only; the GL 1.1 calls run on its fixed-function emulation.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.gl_depth_bits);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    }
    int pos = desc.centered ? static_cast<int>(SDL_WINDOWPOS_CENTERED)
                            : static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    impl->win = SDL_CreateWindow(desc.title.c_str(), pos, pos, impl->headless_client_w,
                                 impl->headless_client_h, flags);
    if (!impl->win) {
        if (error) *error = std::string("cannot create window: ") + SDL_GetError();
        return nullptr;
    }
    registry()[SDL_GetWindowID(impl->win)] = impl.get();
    if (!impl->headless) x11_watch_window(impl->win);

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
        if (impl->desc.fullscreen && !impl->headless) impl->apply_fullscreen(true);
        return finish_create(std::move(impl), press_fullscreen_key);
    }

    PresentPath choice = present_path_choice();
    if (choice == PresentPath::Auto && !gpu_may_be_present()) choice = PresentPath::Surface;
    if (choice != PresentPath::Surface) {
        Uint32 rflags = desc.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        impl->screen = SDL_CreateRenderer(impl->win, -1, SDL_RENDERER_ACCELERATED | rflags);
        if (!impl->screen) impl->screen = SDL_CreateRenderer(impl->win, -1, SDL_RENDERER_SOFTWARE);
    }
    // A software renderer (or GL on a software driver) costs more than copying the frame
    // into the window's own surface; a real GPU keeps the renderer and its vsync.
    if (choice == PresentPath::Surface ||
        (choice == PresentPath::Auto && (!impl->screen || screen_is_software(impl->screen)))) {
        if (impl->screen) SDL_DestroyRenderer(impl->screen);
        impl->screen = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(impl->win)) {
            impl->surface_path = true;
            // Unless the surface path itself was asked for, the X server repeats the pixels
            // of sharp frames.
            if (present_path_choice() == PresentPath::Auto && !impl->headless)
                impl->server_scale = x11_present(impl->win);
        } else if (choice == PresentPath::Auto) {
            impl->screen = SDL_CreateRenderer(impl->win, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!impl->screen && !impl->surface_path && present_path_choice() == PresentPath::Auto) {
        // No window surface after all: SDL's renderer, whatever it is.
        impl->screen = SDL_CreateRenderer(impl->win, -1, 0);
    }
    if (!impl->screen && !impl->surface_path) {
        if (error) *error = std::string("cannot create window renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (impl->screen) impl->screen_format = screen_texture_format(impl->screen, impl->win);
    if (desc.backend == Backend::Renderer) {
        impl->surface_renderer = SurfaceRenderer::create(desc.logical_w, desc.logical_h, error);
        if (!impl->surface_renderer) return nullptr;
        Impl* raw = impl.get();
        impl->surface_renderer->set_present_hook(
            [raw](const uint32_t* p, int w, int h, int pitch) { raw->show_frame(p, w, h, pitch); });
    }
    // A black first picture instead of whatever the compositor had.
    if (impl->screen) {
        SDL_SetRenderDrawColor(impl->screen, 0, 0, 0, 255);
        SDL_RenderClear(impl->screen);
        SDL_RenderPresent(impl->screen);
    } else if (SDL_Surface* ws = SDL_GetWindowSurface(impl->win)) {
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        SDL_UpdateWindowSurface(impl->win);
    }
    // After the renderer: SDL may have made the X window anew for it.
    if (impl->desc.fullscreen && !impl->headless) impl->apply_fullscreen(true);
    return finish_create(std::move(impl), press_fullscreen_key);
}

bool Window::headless() const {
    return impl_->headless;
}

void Window::set_title(const std::string& utf8) {
    impl_->title = utf8;
    if (impl_->win) SDL_SetWindowTitle(impl_->win, utf8.c_str());
}

void Window::set_icon(const uint32_t* argb, int w, int h) {
    if (impl_->win) set_sdl_icon(impl_->win, argb, w, h);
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
    repaint = true;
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
    impl_->set_fullscreen(on);
}

bool Window::fullscreen() const {
    return impl_->fullscreen;
}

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
    if (impl_->win)
        SDL_SetWindowPosition(impl_->win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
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

int Window::logical_w() const {
    return impl_->desc.logical_w;
}
int Window::logical_h() const {
    return impl_->desc.logical_h;
}
int Window::codepage() const {
    return impl_->desc.codepage;
}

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
            r->set_present_hook([raw](const uint32_t* p, int fw, int fh, int pitch) {
                raw->show_frame(p, fw, fh, pitch);
            });
            impl_->surface_renderer = std::move(r);
        }
    }
}

void Window::drawable_size(int& w, int& h) const {
    impl_->output_size(w, h);
}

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
    if (impl_->win) {
        pump_all();
        impl_->pad_pointer();
    }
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

void Window::push_event(const Event& e) {
    impl_->push(e);
}

void Window::present(const uint32_t* argb, int w, int h, int pitch_pixels) {
    if (!argb || w <= 0 || h <= 0 || pitch_pixels < w) return;
    impl_->show_frame(argb, w, h, pitch_pixels);
}

Renderer* Window::renderer() {
    return impl_->surface_renderer.get();
}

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
#ifdef __EMSCRIPTEN__
        // WebGL reads bytes in RGBA order only.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (uint32_t& p : rows) {
            const auto* b = reinterpret_cast<const uint8_t*>(&p);
            p = uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[2]);
        }
#else
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
#endif
        glPixelStorei(GL_PACK_ALIGNMENT, pack);
        impl_->frame.resize(rows.size());
        for (int y = 0; y < h; ++y)  // GL rows run bottom to top
            for (int x = 0; x < w; ++x)
                impl_->frame[static_cast<size_t>(y) * w + x] =
                    rows[static_cast<size_t>(h - 1 - y) * w + x] | 0xFF000000u;
        impl_->frame_w = w;
        impl_->frame_h = h;
    }
    impl_->frame_valid = impl_->capture;
    SDL_GL_SwapWindow(impl_->win);
}

void* Window::gl_proc(const char* name) {
    return impl_->gl ? SDL_GL_GetProcAddress(name) : nullptr;
}

bool Window::read_frame(std::vector<uint32_t>& argb, int& w, int& h) {
    if (!impl_->frame_valid || impl_->frame.empty()) return false;
    argb = impl_->frame;
    w = impl_->frame_w;
    h = impl_->frame_h;
    return true;
}

void Window::set_fill_client(bool on) {
    impl_->fill_client = on;
}

void Window::set_frame_capture(bool on) {
    impl_->capture = on;
}

const char* Window::present_path() const {
    if (impl_->gl) return "gl";
    if (impl_->surface_path) return impl_->server_scale ? "x11-render" : "surface";
    if (impl_->screen) return "renderer";
    return "none";
}

void Window::set_mouse_position(int logical_x, int logical_y) {
    if (!impl_->win || impl_->headless) return;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(impl_->win, &ww, &wh);
    impl_->output_size(ow, oh);
    Letterbox b = impl_->picture_box(impl_->desc.logical_w, impl_->desc.logical_h, ow, oh);
    double px = b.x + (logical_x + 0.5) * b.w / impl_->desc.logical_w;
    double py = b.y + (logical_y + 0.5) * b.h / impl_->desc.logical_h;
    SDL_WarpMouseInWindow(impl_->win, static_cast<int>(px * ww / std::max(ow, 1)),
                          static_cast<int>(py * wh / std::max(oh, 1)));
}

void Window::Impl::show_cursor(bool on) {
    (fullscreen ? cursor_shown_full : cursor_shown_windowed) = on ? 1 : 0;
    if (win && !headless) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

void Window::show_cursor(bool on) {
    impl_->show_cursor(on);
}

void Window::Impl::apply_cursor_shape() {
    if (!win || headless) return;
    if (cursor == CursorShape::Hidden) return;
    static constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                   SDL_SYSTEM_CURSOR_SIZEALL,
                                                   SDL_SYSTEM_CURSOR_IBEAM, SDL_SYSTEM_CURSOR_NO};
    const int i = static_cast<int>(cursor);
    if (!cursors[i]) cursors[i] = SDL_CreateSystemCursor(kSystem[i]);
    if (cursors[i]) SDL_SetCursor(cursors[i]);
}

void Window::set_cursor_shape(CursorShape shape) {
    impl_->cursor = shape;
    impl_->apply_cursor_shape();
    impl_->show_cursor(shape != CursorShape::Hidden);
}

CursorShape Window::cursor_shape() const {
    return impl_->cursor;
}

bool Window::capture_mouse(bool on) {
    if (!impl_->win || impl_->headless) {
        impl_->mouse_captured = on;
        return true;
    }
    if (!on) {
        if (impl_->mouse_captured) SDL_CaptureMouse(SDL_FALSE);
        impl_->mouse_captured = false;
        return true;
    }
    if (!impl_->mouse_captured && SDL_CaptureMouse(SDL_TRUE) != 0) return false;
    impl_->mouse_captured = true;
    return true;
}

bool Window::mouse_captured() const {
    return impl_->mouse_captured;
}

void Window::frame_size(int& left, int& top, int& right, int& bottom) const {
    left = top = right = bottom = 0;
    if (!impl_->win || impl_->headless || impl_->fullscreen) return;
    int t = 0, l = 0, b = 0, r = 0;
    if (SDL_GetWindowBordersSize(impl_->win, &t, &l, &b, &r) != 0) return;
    left = std::max(l, 0), top = std::max(t, 0), right = std::max(r, 0), bottom = std::max(b, 0);
}

void Window::set_key_repeat(bool on) {
    impl_->key_repeat = on;
}

void Window::set_input_enabled(bool on) {
    impl_->input_enabled = on;
}

bool Window::save_frame_png(const std::string& path, std::string* error) {
    if (!impl_->frame_valid || impl_->frame.empty()) {
        if (error)
            *error = impl_->frame.empty() ? "no frame has been shown yet"
                                          : "the last frame was shown without capture";
        return false;
    }
    return write_png(path, impl_->frame.data(), impl_->frame_w, impl_->frame_h, impl_->frame_w,
                     error);
}

void* Window::native_handle() const {
    return impl_->win;
}

bool Window::inject_sdl_event_for_test(const void* sdl_event) {
    if (!sdl_event) return false;
    impl_->translate(*static_cast<const SDL_Event*>(sdl_event));
    return true;
}

}  // namespace host
