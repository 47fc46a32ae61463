// X errors about a window that was destroyed from outside, through the Xlib SDL has loaded.
#include "x11_errors.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

#include "x11_placement.h"

namespace host {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);

struct Slot {
    std::atomic<unsigned long> xid{0};
    std::atomic<bool> gone{false};
    std::atomic<bool> told{false};
};
constexpr int kSlots = 32;
Slot g_slots[kSlots];
std::atomic<ErrorHandler> g_previous{nullptr};
thread_local bool t_in_handler = false;

// Once the window is gone every request about it fails; the first failure tells.
int on_x_error(Display* d, XErrorEvent* e) {
    for (Slot& s : g_slots) {
        if (e->resourceid == 0 || s.xid.load() != e->resourceid) continue;
        const bool window_missing = e->error_code == BadWindow || e->error_code == BadDrawable ||
                                    e->error_code >= 128;  // GLX's bad drawable
        if (s.gone.load() || window_missing) {
            s.gone = true;
            return 0;
        }
    }
    const ErrorHandler previous = g_previous.load();
    if (!previous || t_in_handler) return 0;
    t_in_handler = true;
    const int r = previous(d, e);  // SDL's, then Xlib's: print and exit
    t_in_handler = false;
    return r;
}

ErrorHandler (*set_handler())(ErrorHandler) {
    static const auto f = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>([] {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? dlsym(lib, "XSetErrorHandler") : nullptr;
    }());
    return f;
}

// Set before SDL's video starts, this handler is the one SDL's own calls on and puts back
// when its video stops: it then still sees the errors the closing connections report.
std::atomic<bool> g_in_chain{false};

void install_handler() {
    if (g_in_chain.load() || !set_handler()) return;
    const ErrorHandler old = set_handler()(on_x_error);
    if (old != on_x_error) g_previous = old;
}
#endif

}  // namespace

void x11_prepare_errors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (g_in_chain.load() || !set_handler()) return;
    const ErrorHandler old = set_handler()(on_x_error);
    if (old != on_x_error) g_previous = old;
    g_in_chain = true;
#endif
}

void x11_watch_window(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const unsigned long xid = x11_window_id(w);
    if (!xid) return;
    install_handler();
    for (Slot& s : g_slots) {
        unsigned long free_id = 0;
        if (s.xid.load() == xid || s.xid.compare_exchange_strong(free_id, xid)) {
            s.gone = false;
            s.told = false;
            return;
        }
    }
#else
    (void)w;
#endif
}

bool x11_take_window_gone(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const unsigned long xid = x11_window_id(w);
    if (!xid) return false;
    for (Slot& s : g_slots)
        if (s.xid.load() == xid && s.gone.load()) return !s.told.exchange(true);
#else
    (void)w;
#endif
    return false;
}

void x11_destroy_window(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) {
        if (w) SDL_DestroyWindow(w);
        return;
    }
    const unsigned long xid = info.info.x11.window;
    bool gone = false;
    for (Slot& s : g_slots)
        if (s.xid.load() == xid) {
            if (s.gone.load())
                gone = true;
            else
                s.xid = 0;
        }
    SDL_DestroyWindow(w);
    if (!gone) return;
    static const auto sync = reinterpret_cast<int (*)(Display*, Bool)>([] {
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? dlsym(lib, "XSync") : nullptr;
    }());
    if (sync) sync(info.info.x11.display, False);
#else
    if (w) SDL_DestroyWindow(w);
#endif
}

}  // namespace host
