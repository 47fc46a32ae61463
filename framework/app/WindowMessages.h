// The window messages the application's window procedure and message queue deal in.
//
// host/ delivers SDL events; they become these messages (with the Windows numbers, so the
// queue, the demo recorder and the window procedure read as they did), with key codes,
// click coordinates and wheel deltas packed into the two parameters the same way.
#pragma once

#include <cstdint>

namespace Vexa {

enum : uint32_t {
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ENDSESSION = 0x0016,
    WM_ERASEBKGND = 0x0014,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MOUSEWHEEL = 0x020A,
    // host's leave: the pointer went off the client area with no button held.
    WM_MOUSELEAVE = 0x02A3,
    // The registered "Notify" + productName message of a second start.
    WM_APP_NOTIFY = 0xC000,
};

// Size types of WM_SIZE.
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1 };
// System commands refused at times.
enum : uint32_t { SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };

// Virtual keys the window procedure itself looks at.
enum : int { VK_RETURN = 13, VK_CONTROL = 17, VK_MENU = 18, VK_F4 = 115, VK_D = 'D' };

// Which of the application's two windows a message is for.
enum class WindowId { None, Main, Invisible };

struct WindowMessage {
    WindowId window = WindowId::Main;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

// lParam of the mouse messages: signed 16-bit client coordinates, x low, y high.
constexpr int32_t MakeMouseLParam(int x, int y) {
    return int32_t((uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}
constexpr int MouseLParamX(int32_t l) {
    return int16_t(uint16_t(uint32_t(l) & 0xFFFF));
}
constexpr int MouseLParamY(int32_t l) {
    return int16_t(uint16_t(uint32_t(l) >> 16));
}
// wParam of WM_MOUSEWHEEL: the signed delta (120 a notch) in the high word.
constexpr uint32_t MakeWheelWParam(int delta) {
    return uint32_t(uint16_t(int16_t(delta))) << 16;
}
constexpr int WheelWParamDelta(uint32_t w) {
    return int16_t(uint16_t(w >> 16));
}

}  // namespace Vexa
