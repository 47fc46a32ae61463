// Xlib and its extension libraries taken at run time from the process, as SDL's X11 driver
// takes them, so host needs no link to them and stays usable on other video drivers (internal).
#pragma once
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace host {

// f becomes lib's call of that name; nullptr when lib is (or the call is not there).
template <class F>
void x11_bind(void* lib, F& f, const char* name) {
    f = lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The X display and window behind w; false when w is not an X11 window.
inline bool x11_window_handles(SDL_Window* w, Display*& d, ::Window& xw) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    d = info.info.x11.display;
    xw = info.info.x11.window;
    return d != nullptr;
}
#endif

}  // namespace host
