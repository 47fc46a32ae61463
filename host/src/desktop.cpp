// Display bounds, work area and refresh rate from SDL; screen saver and idle time from X11.
#include "host/desktop.h"

#include <SDL.h>

#include "host/env.h"
#include "host/window.h"
#include "video.h"
#include "x11_desktop.h"

namespace host {
namespace {

// Headless runs must answer alike on every machine.
DesktopInfo fixed_desktop() {
    DesktopInfo d;
    d.screen = ScreenRect{0, 0, 1920, 1080};
    d.work_area = d.screen;
    d.refresh_hz = 60;
    return d;
}

SDL_Window* sdl_window(const Window* w) {
    if (!w || w->headless()) return nullptr;
    return static_cast<SDL_Window*>(w->native_handle());
}

ScreenRect to_rect(const SDL_Rect& r) {
    return ScreenRect{r.x, r.y, r.w, r.h};
}

}  // namespace

DesktopInfo desktop_info(const Window* near) {
    if (headless_env() || (near && near->headless())) return fixed_desktop();
    // Asking needs SDL's video running; without a window it is started for the question.
    const bool own_video = !SDL_WasInit(SDL_INIT_VIDEO);
    if (own_video && !video_acquire(false, nullptr)) return fixed_desktop();
    DesktopInfo d;
    SDL_Window* w = sdl_window(near);
    int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    if (display < 0) display = 0;
    SDL_Rect b{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &b) == 0 && b.w > 0 && b.h > 0) {
        d.screen = to_rect(b);
        SDL_Rect u{0, 0, 0, 0};
        d.work_area = SDL_GetDisplayUsableBounds(display, &u) == 0 && u.w > 0 && u.h > 0
                          ? to_rect(u)
                          : d.screen;
        SDL_DisplayMode m;
        if (SDL_GetDesktopDisplayMode(display, &m) == 0 && m.refresh_rate > 0)
            d.refresh_hz = m.refresh_rate;
        d.from_system = true;
    } else {
        d = fixed_desktop();
    }
    if (own_video) video_release();
    return d;
}

ScreenSaverInfo screen_saver_info(const Window* near) {
    ScreenSaverInfo s;
    int timeout = 0;
    bool active = false;
    if (headless_env() || !x11_screen_saver(sdl_window(near), timeout, active)) return s;
    s.timeout_s = timeout;
    s.enabled = timeout > 0;
    s.active = active;
    return s;
}

void allow_screen_saver(bool allow) {
    set_screen_saver_wish(allow);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool screen_saver_allowed() {
    return screen_saver_wish();
}

int64_t idle_ms(const Window* near) {
    if (headless_env()) return -1;
    return x11_idle_ms(sdl_window(near));
}

}  // namespace host
