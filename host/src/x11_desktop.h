// The X server's screen-saver settings and the user's idle time (internal).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace host {

// Time-out in seconds (0: none) and whether the saver is on now; false when w is not on X11.
bool x11_screen_saver(SDL_Window* w, int& timeout_s, bool& active);
// Milliseconds since the last input the server saw; -1 without the screen-saver extension
// or off X11.
int64_t x11_idle_ms(SDL_Window* w);
// The window's X Display (as void*, so callers need no Xlib header); nullptr off X11.
void* x11_display(SDL_Window* w);

}  // namespace host
