// Table from SDL scancodes to Windows virtual keys and DirectInput scan codes.
#include "keymap.h"

#include <SDL.h>

#include "host/keys.h"

namespace host {
namespace {

struct Row {
    SDL_Scancode sc;
    int vk, dik;
};

constexpr Row kRows[] = {
    {SDL_SCANCODE_RETURN, 13, 28},
    {SDL_SCANCODE_ESCAPE, 27, 1},
    {SDL_SCANCODE_BACKSPACE, 8, 14},
    {SDL_SCANCODE_TAB, 9, 15},
    {SDL_SCANCODE_SPACE, 32, 57},
    {SDL_SCANCODE_MINUS, 189, 12},
    {SDL_SCANCODE_EQUALS, 187, 13},
    {SDL_SCANCODE_LEFTBRACKET, 219, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 221, 27},
    {SDL_SCANCODE_BACKSLASH, 220, 43},
    {SDL_SCANCODE_NONUSHASH, 220, 43},
    {SDL_SCANCODE_SEMICOLON, 186, 39},
    {SDL_SCANCODE_APOSTROPHE, 222, 40},
    {SDL_SCANCODE_GRAVE, 192, 41},
    {SDL_SCANCODE_COMMA, 188, 51},
    {SDL_SCANCODE_PERIOD, 190, 52},
    {SDL_SCANCODE_SLASH, 191, 53},
    {SDL_SCANCODE_CAPSLOCK, 20, 58},
    {SDL_SCANCODE_F1, 112, 59},
    {SDL_SCANCODE_F2, 113, 60},
    {SDL_SCANCODE_F3, 114, 61},
    {SDL_SCANCODE_F4, 115, 62},
    {SDL_SCANCODE_F5, 116, 63},
    {SDL_SCANCODE_F6, 117, 64},
    {SDL_SCANCODE_F7, 118, 65},
    {SDL_SCANCODE_F8, 119, 66},
    {SDL_SCANCODE_F9, 120, 67},
    {SDL_SCANCODE_F10, 121, 68},
    {SDL_SCANCODE_F11, 122, 87},
    {SDL_SCANCODE_F12, 123, 88},
    {SDL_SCANCODE_PRINTSCREEN, 44, 183},
    {SDL_SCANCODE_SCROLLLOCK, 145, 70},
    {SDL_SCANCODE_PAUSE, 19, 197},
    {SDL_SCANCODE_INSERT, 45, 210},
    {SDL_SCANCODE_HOME, 36, 199},
    {SDL_SCANCODE_PAGEUP, 33, 201},
    {SDL_SCANCODE_DELETE, 46, 211},
    {SDL_SCANCODE_END, 35, 207},
    {SDL_SCANCODE_PAGEDOWN, 34, 209},
    {SDL_SCANCODE_RIGHT, 39, 205},
    {SDL_SCANCODE_LEFT, 37, 203},
    {SDL_SCANCODE_DOWN, 40, 208},
    {SDL_SCANCODE_UP, 38, 200},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, 69},
    {SDL_SCANCODE_KP_DIVIDE, 111, 181},
    {SDL_SCANCODE_KP_MULTIPLY, 106, 55},
    {SDL_SCANCODE_KP_MINUS, 109, 74},
    {SDL_SCANCODE_KP_PLUS, 107, 78},
    {SDL_SCANCODE_KP_ENTER, 13, 156},
    {SDL_SCANCODE_KP_1, 97, 79},
    {SDL_SCANCODE_KP_2, 98, 80},
    {SDL_SCANCODE_KP_3, 99, 81},
    {SDL_SCANCODE_KP_4, 100, 75},
    {SDL_SCANCODE_KP_5, 101, 76},
    {SDL_SCANCODE_KP_6, 102, 77},
    {SDL_SCANCODE_KP_7, 103, 71},
    {SDL_SCANCODE_KP_8, 104, 72},
    {SDL_SCANCODE_KP_9, 105, 73},
    {SDL_SCANCODE_KP_0, 96, 82},
    {SDL_SCANCODE_KP_PERIOD, 110, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 226, 86},
    {SDL_SCANCODE_APPLICATION, 93, 221},
    {SDL_SCANCODE_F13, 124, 100},
    {SDL_SCANCODE_F14, 125, 101},
    {SDL_SCANCODE_F15, 126, 102},
    {SDL_SCANCODE_F16, 127, 0},
    {SDL_SCANCODE_F17, 128, 0},
    {SDL_SCANCODE_F18, 129, 0},
    {SDL_SCANCODE_F19, 130, 0},
    {SDL_SCANCODE_F20, 131, 0},
    {SDL_SCANCODE_F21, 132, 0},
    {SDL_SCANCODE_F22, 133, 0},
    {SDL_SCANCODE_F23, 134, 0},
    {SDL_SCANCODE_F24, 135, 0},
    {SDL_SCANCODE_LCTRL, 17, 29},
    {SDL_SCANCODE_LSHIFT, 16, 42},
    {SDL_SCANCODE_LALT, 18, 56},
    {SDL_SCANCODE_LGUI, 91, 219},
    {SDL_SCANCODE_RCTRL, 17, 157},
    {SDL_SCANCODE_RSHIFT, 16, 54},
    {SDL_SCANCODE_RALT, 18, 184},
    {SDL_SCANCODE_RGUI, 92, 220},
};

}  // namespace

KeyCodes translate_sdl_key(int scancode, int keycode) {
    KeyCodes k;
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        int pos_letter = 'A' + (scancode - SDL_SCANCODE_A);
        k.dik = dik_from_vk(pos_letter);
        k.vk = (keycode >= 'a' && keycode <= 'z') ? keycode - 'a' + 'A' : pos_letter;
        return k;
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        int digit = scancode == SDL_SCANCODE_0 ? '0' : '1' + (scancode - SDL_SCANCODE_1);
        k.vk = digit;
        k.dik = dik_from_vk(digit);
        return k;
    }
    for (const auto& r : kRows)
        if (r.sc == scancode) {
            k.vk = r.vk;
            k.dik = r.dik;
            return k;
        }
    return k;
}

}  // namespace host
