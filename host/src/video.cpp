// SDL video start-up shared by the windows; letterbox maths.
#include "video.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/env.h"
#include "sanitizer.h"
#include "x11_errors.h"

namespace host {

namespace {
bool g_screen_saver_allowed = true;

// The invisible drivers are fine when asked for by name (tests, automation).
bool invisible_driver_requested() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    return env && (std::strcmp(env, "offscreen") == 0 || std::strcmp(env, "dummy") == 0);
}
}  // namespace

void set_screen_saver_wish(bool allow) {
    g_screen_saver_allowed = allow;
}

bool screen_saver_wish() {
    return g_screen_saver_allowed;
}

bool session_bus_unknown(const char* address, const char* runtime_dir) {
    if (address && *address) return false;
    if (!runtime_dir || !*runtime_dir) return true;
    std::error_code ec;
    return !std::filesystem::is_socket(std::filesystem::path(runtime_dir) / "bus", ec);
}

namespace {
// SDL asks for the session bus when X11 video starts (input methods, the screen saver). With
// none to be found libdbus forks dbus-launch to start one, at every start-up; a bus started
// that way has neither service on it and outlives the game. Only that first look at the bus
// is kept from it: SDL does not look again once it failed, and the programs a game starts get
// the environment unchanged.
bool start_sdl_video(bool offscreen) {
#ifndef _WIN32  // no session bus there
    const bool hide_bus = !offscreen && session_bus_unknown(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                                            std::getenv("XDG_RUNTIME_DIR"));
    if (hide_bus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
#endif
    if (!offscreen) x11_prepare_errors();
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
#ifndef _WIN32  // no session bus there
    if (hide_bus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
#endif
    return ok;
}
}  // namespace

bool video_acquire(bool offscreen, std::string* error) {
    bool started = true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        sanitizer_prepare_video();
        if (offscreen)
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Closing the last window is a Close event of that window, not a process-wide quit.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, g_screen_saver_allowed ? "1" : "0");
        started = start_sdl_video(offscreen);
    } else {
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        if (error) *error = std::string("cannot start video: ") + SDL_GetError();
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, nullptr, SDL_HINT_OVERRIDE);
        return false;
    }
    if (!offscreen && !invisible_driver_requested()) {
        // With no display at all SDL falls back to its invisible driver; a game would then run
        // unseen, so say why instead.
        const char* drv = SDL_GetCurrentVideoDriver();
        if (drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (error)
                *error =
                    "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                    "QUINTET_HEADLESS=1 runs without one";
            return false;
        }
    }
    return true;
}

void video_release() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// QUINTET_PRESENT=surface|renderer overrides the choice (to compare the two on one display).
PresentPath& path_choice() {
    static PresentPath p = [] {
        const std::string v = present_env();
        if (v == "surface") return PresentPath::Surface;
        if (v == "renderer") return PresentPath::Renderer;
        return PresentPath::Auto;
    }();
    return p;
}
}  // namespace

void set_present_path(PresentPath p) {
    path_choice() = p;
}
PresentPath present_path_choice() {
    return path_choice();
}

bool renderer_is_software(const char* name, unsigned flags, const char* gl_renderer) {
    if (flags & SDL_RENDERER_SOFTWARE) return true;
    if (name && std::strcmp(name, "software") == 0) return true;
    if (!gl_renderer) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(gl_renderer, soft)) return true;
    return false;
}

Letterbox letterbox(int logical_w, int logical_h, int out_w, int out_h) {
    Letterbox b;
    if (logical_w <= 0 || logical_h <= 0 || out_w <= 0 || out_h <= 0) return b;
    // Compare aspect ratios in integers so that exact fits stay exact.
    if (static_cast<long long>(out_w) * logical_h <= static_cast<long long>(out_h) * logical_w) {
        b.w = out_w;
        b.h = static_cast<int>(static_cast<long long>(out_w) * logical_h / logical_w);
    } else {
        b.h = out_h;
        b.w = static_cast<int>(static_cast<long long>(out_h) * logical_w / logical_h);
    }
    b.x = (out_w - b.w) / 2;
    b.y = (out_h - b.h) / 2;
    return b;
}

bool gpu_may_be_present() {
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
    std::error_code ec;
    // The range-for's step throws on an error; increment(ec) does not.
    std::filesystem::directory_iterator it("/dev/dri", ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

}  // namespace host
