// Key codes the games were written against: Windows virtual keys and DirectInput scan codes.
#pragma once
#include <string_view>

namespace host {

// Windows virtual-key codes (the subset the games and scripts use; letters and digits are ASCII).
namespace vk {
constexpr int BACK = 8, TAB = 9, RETURN = 13, SHIFT = 16, CONTROL = 17, MENU = 18, PAUSE = 19,
              CAPITAL = 20, ESCAPE = 27, SPACE = 32, PRIOR = 33, NEXT = 34, END = 35, HOME = 36,
              LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, SNAPSHOT = 44, INSERT = 45, DELETE_ = 46,
              LWIN = 91, RWIN = 92, APPS = 93, NUMPAD0 = 96, NUMPAD9 = 105, MULTIPLY = 106,
              ADD = 107, SEPARATOR = 108, SUBTRACT = 109, DECIMAL = 110, DIVIDE = 111, F1 = 112,
              F12 = 123, NUMLOCK = 144, SCROLL = 145, LSHIFT = 160, RSHIFT = 161, LCONTROL = 162,
              RCONTROL = 163, LMENU = 164, RMENU = 165, OEM_1 = 186, OEM_PLUS = 187,
              OEM_COMMA = 188, OEM_MINUS = 189, OEM_PERIOD = 190, OEM_2 = 191, OEM_3 = 192,
              OEM_4 = 219, OEM_5 = 220, OEM_6 = 221, OEM_7 = 222;
}  // namespace vk

// DirectInput keyboard scan codes (DIK_*).
namespace dik {
constexpr int ESCAPE = 1, D1 = 2, D0 = 11, MINUS = 12, EQUALS = 13, BACK = 14, TAB = 15, Q = 16,
              W = 17, E = 18, R = 19, T = 20, Y = 21, U = 22, I = 23, O = 24, P = 25, LBRACKET = 26,
              RBRACKET = 27, RETURN = 28, LCONTROL = 29, A = 30, S = 31, D = 32, F = 33, G = 34,
              H = 35, J = 36, K = 37, L = 38, SEMICOLON = 39, APOSTROPHE = 40, GRAVE = 41,
              LSHIFT = 42, BACKSLASH = 43, Z = 44, X = 45, C = 46, V = 47, B = 48, N = 49, M = 50,
              COMMA = 51, PERIOD = 52, SLASH = 53, RSHIFT = 54, MULTIPLY = 55, LMENU = 56,
              SPACE = 57, CAPITAL = 58, F1 = 59, F10 = 68, NUMLOCK = 69, SCROLL = 70, NUMPAD7 = 71,
              NUMPAD8 = 72, NUMPAD9 = 73, SUBTRACT = 74, NUMPAD4 = 75, NUMPAD5 = 76, NUMPAD6 = 77,
              ADD = 78, NUMPAD1 = 79, NUMPAD2 = 80, NUMPAD3 = 81, NUMPAD0 = 82, DECIMAL = 83,
              F11 = 87, F12 = 88, NUMPADENTER = 156, RCONTROL = 157, DIVIDE = 181, RMENU = 184,
              HOME = 199, UP = 200, PRIOR = 201, LEFT = 203, RIGHT = 205, END = 207, DOWN = 208,
              NEXT = 209, INSERT = 210, DELETE_ = 211;
}  // namespace dik

// "LEFT", "SPACE", "A", "F5", "NUMPAD1", "LCONTROL", ... or a decimal number; -1 when unknown.
int vk_from_name(std::string_view name);
// The name used by vk_from_name for a code ("LEFT"), or "" when it has none.
std::string_view vk_name(int vk);
// DirectInput scan code of the physical key that produces this virtual key (0 when none).
// Generic SHIFT/CONTROL/MENU map to the left-hand key.
int dik_from_vk(int vk);

}  // namespace host
