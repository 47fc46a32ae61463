// What the desktop around a game window tells: display and work area, refresh rate, the
// screen saver's time-out and how long the user has left keyboard and mouse alone.
#pragma once
#include <cstdint>

namespace host {

class Window;

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct DesktopInfo {
    ScreenRect screen;         // the whole display: what desktop full screen covers
    ScreenRect work_area;      // the display less panels and docks (= screen where none is known)
    int refresh_hz = 0;        // the display's refresh rate; 0 when the system does not tell
    bool from_system = false;  // false: the fixed headless answers below
};

// The display the window is on (the first display for nullptr or a window without one).
// Headless (QUINTET_HEADLESS=1, or a headless window) and where no display can be asked:
// the same answers on every machine, a 1920 x 1080 screen at (0, 0), the work area equal
// to it, 60 Hz, from_system false.
DesktopInfo desktop_info(const Window* near = nullptr);

struct ScreenSaverInfo {
    // The system blanks the screen after timeout_s seconds without input.
    bool enabled = false;
    int timeout_s = 0;    // 0 when disabled or unknown
    bool active = false;  // blanking (or its own saver running) right now
};

// On X11 the server's screen-saver settings and state of the window's display. Headless,
// without a window, or on another video driver: disabled, 0, not active.
ScreenSaverInfo screen_saver_info(const Window* near);

// Lets the system's screen saver start (true, the default: host allows it) or holds it off
// while the program shows something to watch, e.g. loading or full screen (false). Without
// video started it only records the wish, applied when video starts.
void allow_screen_saver(bool allow);
bool screen_saver_allowed();

// Milliseconds since the last keyboard or mouse input anywhere on the desktop, or -1 when the
// system cannot tell: headless, without a window, another video driver than X11, or an X
// server (or a system without libXss.so.1) lacking the screen-saver extension.
int64_t idle_ms(const Window* near);

}  // namespace host
