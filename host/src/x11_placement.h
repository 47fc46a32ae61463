// Placing a window by hand on an X server that has no window manager to do it (internal).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host {

// True when w lives on X11 and no running window manager handles fullscreen requests
// (_NET_WM_STATE_FULLSCREEN): then SDL's request goes unanswered and host must place it.
bool x11_unmanaged_fullscreen(SDL_Window* w);
// Moves and resizes the X window itself (raising it when asked) and waits until the server
// has done it. false when w is not an X11 window.
bool x11_place(SDL_Window* w, const SDL_Rect& r, bool raise);
// The X window's real position on the root window and its size. false when not on X11.
bool x11_geometry(SDL_Window* w, SDL_Rect& out);

// The colour the X server shows at (x, y) of the window, as 0xRRGGBB; false when not on X11.
bool x11_pixel(SDL_Window* w, int x, int y, uint32_t& rgb);
// The whole window as the X server shows it, w*h 0xRRGGBB values; false when not on X11.
bool x11_image(SDL_Window* w, int width, int height, std::vector<uint32_t>& rgb);
// The X window id (for outside tools such as xdotool); 0 when not on X11.
unsigned long x11_window_id(SDL_Window* w);

}  // namespace host
