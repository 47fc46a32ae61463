// Where there is no X11 (Windows): the X11 helpers answer "not X11", and windows are destroyed
// plainly.
#include "x11_desktop.h"
#include "x11_errors.h"
#include "x11_placement.h"
#include "x11_present.h"

namespace host {

std::unique_ptr<X11Present> x11_present(SDL_Window*) {
    return nullptr;
}

void x11_prepare_errors() {}
void x11_watch_window(SDL_Window*) {}
bool x11_take_window_gone(SDL_Window*) {
    return false;
}
void x11_destroy_window(SDL_Window* w) {
    if (w) SDL_DestroyWindow(w);
}

bool x11_unmanaged_fullscreen(SDL_Window*) {
    return false;
}
bool x11_place(SDL_Window*, const SDL_Rect&, bool) {
    return false;
}
bool x11_geometry(SDL_Window*, SDL_Rect&) {
    return false;
}
bool x11_pixel(SDL_Window*, int, int, uint32_t&) {
    return false;
}
bool x11_image(SDL_Window*, int, int, std::vector<uint32_t>&) {
    return false;
}
unsigned long x11_window_id(SDL_Window*) {
    return 0;
}

bool x11_screen_saver(SDL_Window*, int&, bool&) {
    return false;
}
int64_t x11_idle_ms(SDL_Window*) {
    return -1;
}
void* x11_display(SDL_Window*) {
    return nullptr;
}

}  // namespace host
