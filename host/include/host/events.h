// Input and window events as the games' platforms delivered them.
#pragma once
#include <cstdint>

namespace host {

enum class EventType {
    KeyDown,    // vk, scan, repeat (auto-repeat arrives as more KeyDowns with repeat=true)
    KeyUp,      // vk, scan
    Char,       // ch: the typed character as a byte of the window's code page (1251/1252)
    MouseMove,  // x, y in logical coordinates
    MouseDown,  // button, x, y
    MouseUp,    // button, x, y
    Wheel,      // wheel: notches, positive away from the user
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Moved,      // x, y: new window position on the desktop
    Resized,    // x, y: new client size in real pixels
    Exposed,    // the window's contents were lost (uncovered, shown again): draw the frame anew
    MouseLeft,  // the pointer left the window's client area (no button held)
    Close,      // the user asked to close the window (Alt+F4, close button, script "close")
    Notify,     // a second instance asked this one to come to the front
};

enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 3 };

struct Event {
    EventType type = EventType::KeyDown;
    int vk = 0;
    int scan = 0;  // DirectInput scan code
    bool repeat = false;
    uint8_t ch = 0;
    char32_t unicode = 0;
    int x = 0, y = 0;
    MouseButton button = MouseButton::None;
    int wheel = 0;
};

}  // namespace host
