// Key names, virtual keys and DirectInput scan codes, and the SDL translation table.
#include <SDL.h>
#include <gtest/gtest.h>

#include "host/keys.h"
#include "keymap.h"

namespace {

struct KeyRow {
    const char* name;
    int vk;
    int dik;
};

// The codes the games and scripts rely on.
const KeyRow kKeys[] = {
    {"ESCAPE", 27, 1},     {"RETURN", 13, 28},   {"SPACE", 32, 57},      {"TAB", 9, 15},
    {"BACK", 8, 14},       {"LEFT", 37, 203},    {"UP", 38, 200},        {"RIGHT", 39, 205},
    {"DOWN", 40, 208},     {"SHIFT", 16, 42},    {"CONTROL", 17, 29},    {"MENU", 18, 56},
    {"LSHIFT", 160, 42},   {"RSHIFT", 161, 54},  {"LCONTROL", 162, 29},  {"RCONTROL", 163, 157},
    {"A", 65, 30},         {"S", 83, 31},        {"L", 76, 38},          {"Z", 90, 44},
    {"Q", 81, 16},         {"M", 77, 50},        {"0", 48, 11},          {"1", 49, 2},
    {"9", 57, 10},         {"F1", 112, 59},      {"F10", 121, 68},       {"F11", 122, 87},
    {"F12", 123, 88},      {"NUMPAD0", 96, 82},  {"NUMPAD1", 97, 79},    {"NUMPAD3", 99, 81},
    {"NUMPAD5", 101, 76},  {"NUMPAD9", 105, 73}, {"MULTIPLY", 106, 55},  {"ADD", 107, 78},
    {"SUBTRACT", 109, 74}, {"DECIMAL", 110, 83}, {"DIVIDE", 111, 181},   {"PRIOR", 33, 201},
    {"NEXT", 34, 209},     {"HOME", 36, 199},    {"END", 35, 207},       {"INSERT", 45, 210},
    {"DELETE", 46, 211},   {"PAUSE", 19, 197},   {"OEM_MINUS", 189, 12}, {"OEM_PLUS", 187, 13},
};

}  // namespace

TEST(Keys, NamesCodesAndScanCodes) {
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(host::vk_from_name(k.name), k.vk);
        EXPECT_EQ(host::dik_from_vk(k.vk), k.dik);
        EXPECT_EQ(host::vk_name(k.vk), k.name);
    }
}

TEST(Keys, AliasesNumbersAndUnknowns) {
    EXPECT_EQ(host::vk_from_name("ENTER"), 13);
    EXPECT_EQ(host::vk_from_name("esc"), 27);
    EXPECT_EQ(host::vk_from_name("VK_LEFT"), 37);
    EXPECT_EQ(host::vk_from_name("a"), 65);
    EXPECT_EQ(host::vk_from_name("65"), 65);
    EXPECT_EQ(host::vk_from_name("254"), 254);
    EXPECT_EQ(host::vk_from_name("255"), -1);
    EXPECT_EQ(host::vk_from_name("0x41"), -1);
    EXPECT_EQ(host::vk_from_name(""), -1);
    EXPECT_EQ(host::vk_from_name("LEFTT"), -1);
    EXPECT_EQ(host::vk_from_name("#"), -1);
    EXPECT_EQ(host::vk_name(255), "");
    EXPECT_EQ(host::dik_from_vk(255), 0);
}

TEST(Keys, SdlKeysTranslateToWindowsCodes) {
    struct Row {
        SDL_Scancode sc;
        SDL_Keycode sym;
        int vk, dik;
    };
    const Row rows[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27, 1},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 37, 203},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39, 205},
        {SDL_SCANCODE_UP, SDLK_UP, 38, 200},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 40, 208},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 32, 57},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 13, 28},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 13, 156},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 16, 42},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 16, 54},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 17, 29},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 17, 157},
        {SDL_SCANCODE_LALT, SDLK_LALT, 18, 56},
        {SDL_SCANCODE_RALT, SDLK_RALT, 18, 184},
        {SDL_SCANCODE_S, SDLK_s, 'S', 31},
        {SDL_SCANCODE_L, SDLK_l, 'L', 38},
        {SDL_SCANCODE_1, SDLK_1, '1', 2},
        {SDL_SCANCODE_0, SDLK_0, '0', 11},
        {SDL_SCANCODE_F5, SDLK_F5, 116, 63},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, 97, 79},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 96, 82},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107, 78},
        // A French layout: the key in the Q position types A; the scan code stays positional.
        {SDL_SCANCODE_Q, SDLK_a, 'A', 16},
        // A Cyrillic layout gives no Latin letter: the position decides the virtual key.
        {SDL_SCANCODE_F, 0x0430, 'F', 33},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(SDL_GetScancodeName(r.sc));
        host::KeyCodes k = host::translate_sdl_key(r.sc, r.sym);
        EXPECT_EQ(k.vk, r.vk);
        EXPECT_EQ(k.dik, r.dik);
    }
    EXPECT_EQ(host::translate_sdl_key(SDL_SCANCODE_UNKNOWN, 0).vk, 0);
}
