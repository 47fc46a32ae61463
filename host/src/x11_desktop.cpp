// Screen-saver time-out and idle time from the X server, through the Xlib SDL has loaded and
// the screen-saver extension library taken at run time (no build dependency on either).
#include "x11_desktop.h"

#include "x11_link.h"

namespace host {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Layout of the extension's reply record, as its library fills it.
struct SaverState {
    ::Window window;
    int state;  // 0 off, 1 on, 2 cycling, 3 disabled
    int kind;
    unsigned long til_or_since;
    unsigned long idle;
    unsigned long event_mask;
};

struct Calls {
    int (*GetScreenSaver)(Display*, int*, int*, int*, int*) = nullptr;
    ::Window (*RootOf)(Display*) = nullptr;
    Bool (*QueryExtension)(Display*, int*, int*) = nullptr;
    Status (*QueryInfo)(Display*, Drawable, SaverState*) = nullptr;
};

const Calls& calls() {
    static const Calls c = [] {
        Calls k;
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        x11_bind(x11, k.GetScreenSaver, "XGetScreenSaver");
        x11_bind(x11, k.RootOf, "XDefaultRootWindow");
        // Kept loaded for the process: the calls are looked up once.
        void* xss = x11 ? dlopen("libXss.so.1", RTLD_LAZY | RTLD_NODELETE) : nullptr;
        x11_bind(xss, k.QueryExtension, "XScreenSaverQueryExtension");
        x11_bind(xss, k.QueryInfo, "XScreenSaverQueryInfo");
        return k;
    }();
    return c;
}

Display* display_of(SDL_Window* w) {
    Display* d = nullptr;
    ::Window xw = 0;
    return x11_window_handles(w, d, xw) ? d : nullptr;
}

// The extension's state of the screen; false without it.
bool saver_state(Display* d, SaverState& s) {
    const Calls& c = calls();
    if (!c.QueryExtension || !c.QueryInfo || !c.RootOf) return false;
    int ev = 0, err = 0;
    if (!c.QueryExtension(d, &ev, &err)) return false;
    return c.QueryInfo(d, c.RootOf(d), &s) != 0;
}
#endif

}  // namespace

bool x11_screen_saver(SDL_Window* w, int& timeout_s, bool& active) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = display_of(w);
    if (!d || !calls().GetScreenSaver) return false;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    calls().GetScreenSaver(d, &timeout, &interval, &blanking, &exposures);
    timeout_s = timeout > 0 ? timeout : 0;
    SaverState s{};
    active = saver_state(d, s) && s.state == 1;
    return true;
#else
    (void)w, (void)timeout_s, (void)active;
    return false;
#endif
}

int64_t x11_idle_ms(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = display_of(w);
    SaverState s{};
    if (!d || !saver_state(d, s)) return -1;
    return static_cast<int64_t>(s.idle);
#else
    (void)w;
    return -1;
#endif
}

void* x11_display(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    return display_of(w);
#else
    (void)w;
    return nullptr;
#endif
}

}  // namespace host
