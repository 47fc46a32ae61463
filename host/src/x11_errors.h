// A window destroyed from outside (xdotool windowclose, a client killing it) as a close
// request instead of an X error that ends the process (internal).
#pragma once
#include <SDL.h>

namespace host {

// Puts host's X error handler under the one SDL's video sets when it starts (call before).
void x11_prepare_errors();
// Watches w's X window: X errors about it once it is gone no longer reach Xlib's handler,
// which prints them and exits. Nothing on other video drivers.
void x11_watch_window(SDL_Window* w);
// True once after an X error showed w's X window gone.
bool x11_take_window_gone(SDL_Window* w);
// Destroys w (SDL_DestroyWindow). A window that is already gone stays watched and the server
// is waited for, so the error its destruction brings arrives here and stays harmless (SDL's
// video, once stopped, would hand it to Xlib's handler).
void x11_destroy_window(SDL_Window* w);

}  // namespace host
