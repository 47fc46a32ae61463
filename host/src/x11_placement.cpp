// X11 window placement without a window manager, through the Xlib SDL has already loaded.
#include "x11_placement.h"

#include <vector>

#include "x11_link.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace host {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct Xlib {
    Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
    int (*GetWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                             unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*Free)(void*) = nullptr;
    int (*MoveResizeWindow)(Display*, ::Window, int, int, unsigned, unsigned) = nullptr;
    int (*RaiseWindow)(Display*, ::Window) = nullptr;
    int (*Sync)(Display*, Bool) = nullptr;
    ::Window (*RootOf)(Display*) = nullptr;
    Status (*GetWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
    Bool (*TranslateCoordinates)(Display*, ::Window, ::Window, int, int, int*, int*,
                                 ::Window*) = nullptr;
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                        int) = nullptr;
    bool ok = false;
};

const Xlib& xlib() {
    static const Xlib x = [] {
        Xlib l;
        void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) return l;
        x11_bind(lib, l.InternAtom, "XInternAtom");
        x11_bind(lib, l.GetWindowProperty, "XGetWindowProperty");
        x11_bind(lib, l.Free, "XFree");
        x11_bind(lib, l.MoveResizeWindow, "XMoveResizeWindow");
        x11_bind(lib, l.RaiseWindow, "XRaiseWindow");
        x11_bind(lib, l.Sync, "XSync");
        x11_bind(lib, l.RootOf, "XDefaultRootWindow");
        x11_bind(lib, l.GetWindowAttributes, "XGetWindowAttributes");
        x11_bind(lib, l.TranslateCoordinates, "XTranslateCoordinates");
        x11_bind(lib, l.GetImage, "XGetImage");
        l.ok = l.InternAtom && l.GetWindowProperty && l.Free && l.MoveResizeWindow &&
               l.RaiseWindow && l.Sync && l.RootOf && l.GetWindowAttributes &&
               l.TranslateCoordinates;
        return l;
    }();
    return x;
}

bool x11_handles(SDL_Window* w, Display*& d, ::Window& xw) {
    return xlib().ok && x11_window_handles(w, d, xw);
}

// The atoms of a root-window property of the given type; empty when it is not set.
template <class T>
bool root_property(Display* d, const char* name, Atom type, std::vector<T>& out) {
    const Xlib& x = xlib();
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    out.clear();
    if (x.GetWindowProperty(d, x.RootOf(d), x.InternAtom(d, name, False), 0, 4096, False, type,
                            &actual, &format, &n, &after, &data) != Success)
        return false;
    if (data && actual == type && format == 32) {
        const auto* v =
            reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
        for (unsigned long i = 0; i < n; ++i) out.push_back(static_cast<T>(v[i]));
    }
    if (data) x.Free(data);
    return !out.empty();
}
#endif

}  // namespace

bool x11_unmanaged_fullscreen(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11_handles(w, d, xw)) return false;
    std::vector<::Window> check;
    if (!root_property(d, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, check)) return true;
    std::vector<Atom> supported;
    root_property(d, "_NET_SUPPORTED", XA_ATOM, supported);
    const Atom fs = xlib().InternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    for (Atom a : supported)
        if (a == fs) return false;
    return true;
#else
    (void)w;
    return false;
#endif
}

bool x11_geometry(SDL_Window* w, SDL_Rect& out) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11_handles(w, d, xw)) return false;
    const Xlib& x = xlib();
    XWindowAttributes a;
    if (!x.GetWindowAttributes(d, xw, &a)) return false;
    int rx = 0, ry = 0;
    ::Window child = 0;
    x.TranslateCoordinates(d, xw, x.RootOf(d), 0, 0, &rx, &ry, &child);
    out = SDL_Rect{rx, ry, a.width, a.height};
    return true;
#else
    (void)w;
    (void)out;
    return false;
#endif
}

bool x11_image(SDL_Window* w, int width, int height, std::vector<uint32_t>& rgb) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11_handles(w, d, xw) || !xlib().GetImage || width <= 0 || height <= 0) return false;
    xlib().Sync(d, False);
    XImage* img = xlib().GetImage(d, xw, 0, 0, unsigned(width), unsigned(height), ~0ul, ZPixmap);
    if (!img) return false;
    auto channel = [](unsigned long p, unsigned long mask) {
        if (!mask) return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return static_cast<uint32_t>(((p & mask) >> shift) * 255 / (mask >> shift));
    };
    rgb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = img->f.get_pixel(img, x, y);
            rgb[size_t(y) * size_t(width) + size_t(x)] = channel(p, img->red_mask) << 16 |
                                                         channel(p, img->green_mask) << 8 |
                                                         channel(p, img->blue_mask);
        }
    img->f.destroy_image(img);
    return true;
#else
    (void)w, (void)width, (void)height, (void)rgb;
    return false;
#endif
}

bool x11_pixel(SDL_Window* w, int x, int y, uint32_t& rgb) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11_handles(w, d, xw) || !xlib().GetImage) return false;
    xlib().Sync(d, False);
    XImage* img = xlib().GetImage(d, xw, x, y, 1, 1, ~0ul, ZPixmap);
    if (!img) return false;
    const unsigned long p = img->f.get_pixel(img, 0, 0);
    auto channel = [p](unsigned long mask) {
        if (!mask) return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        return static_cast<uint32_t>(((p & mask) >> shift) * 255 / (mask >> shift));
    };
    rgb = channel(img->red_mask) << 16 | channel(img->green_mask) << 8 | channel(img->blue_mask);
    img->f.destroy_image(img);
    return true;
#else
    (void)w, (void)x, (void)y, (void)rgb;
    return false;
#endif
}

unsigned long x11_window_id(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    return x11_handles(w, d, xw) ? static_cast<unsigned long>(xw) : 0;
#else
    (void)w;
    return 0;
#endif
}

bool x11_place(SDL_Window* w, const SDL_Rect& r, bool raise) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* d = nullptr;
    ::Window xw = 0;
    if (!x11_handles(w, d, xw) || r.w <= 0 || r.h <= 0) return false;
    const Xlib& x = xlib();
    x.MoveResizeWindow(d, xw, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    if (raise) x.RaiseWindow(d, xw);
    x.Sync(d, False);
    // SDL learns the new geometry from the ConfigureNotify; let it arrive so that its window
    // size (and so the drawable size) is the real one when this returns.
    const Uint32 until = SDL_GetTicks() + 250;
    int sw = 0, sh = 0;
    do {
        SDL_PumpEvents();
        SDL_GetWindowSize(w, &sw, &sh);
        if (sw == r.w && sh == r.h) break;
        SDL_Delay(2);
    } while (static_cast<Sint32>(until - SDL_GetTicks()) > 0);
    return true;
#else
    (void)w;
    (void)r;
    (void)raise;
    return false;
#endif
}

}  // namespace host
