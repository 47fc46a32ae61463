// SDL keyboard codes to the Windows virtual key and the DirectInput scan code (internal).
#pragma once

namespace host {

struct KeyCodes {
    int vk = 0;   // generic for modifiers (SHIFT 16, CONTROL 17, MENU 18), as WM_KEYDOWN gave
    int dik = 0;  // physical key, left and right told apart
};

// scancode: SDL_Scancode (position); keycode: SDL_Keycode (layout). Letters follow the layout
// when it gives a Latin letter, everything else follows the position.
KeyCodes translate_sdl_key(int scancode, int keycode);

}  // namespace host
