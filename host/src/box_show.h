// What message_box.cpp asks of the system (internal): box_show_posix.cpp or box_show_win32.cpp.
#pragma once
#include <SDL.h>

namespace host {

// A desktop there to show a box on (on X11 or Wayland: DISPLAY or WAYLAND_DISPLAY set).
bool box_display_present();
// SDL_ShowMessageBox; *ended_by is the signal that closed the box, 0 when it was answered.
int show_box_ending_on_signals(const SDL_MessageBoxData& box, int* hit, int* ended_by);

}  // namespace host
