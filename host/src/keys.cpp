// Names and DirectInput scan codes of the Windows virtual keys.
#include "host/keys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

namespace host {
namespace {

struct KeyName {
    std::string_view name;
    int vk;
};

// Canonical names first (vk_name returns the first match); aliases after.
constexpr KeyName kNames[] = {
    {"BACK", 8},
    {"TAB", 9},
    {"CLEAR", 12},
    {"RETURN", 13},
    {"SHIFT", 16},
    {"CONTROL", 17},
    {"MENU", 18},
    {"PAUSE", 19},
    {"CAPITAL", 20},
    {"ESCAPE", 27},
    {"SPACE", 32},
    {"PRIOR", 33},
    {"NEXT", 34},
    {"END", 35},
    {"HOME", 36},
    {"LEFT", 37},
    {"UP", 38},
    {"RIGHT", 39},
    {"DOWN", 40},
    {"SNAPSHOT", 44},
    {"INSERT", 45},
    {"DELETE", 46},
    {"LWIN", 91},
    {"RWIN", 92},
    {"APPS", 93},
    {"NUMPAD0", 96},
    {"NUMPAD1", 97},
    {"NUMPAD2", 98},
    {"NUMPAD3", 99},
    {"NUMPAD4", 100},
    {"NUMPAD5", 101},
    {"NUMPAD6", 102},
    {"NUMPAD7", 103},
    {"NUMPAD8", 104},
    {"NUMPAD9", 105},
    {"MULTIPLY", 106},
    {"ADD", 107},
    {"SEPARATOR", 108},
    {"SUBTRACT", 109},
    {"DECIMAL", 110},
    {"DIVIDE", 111},
    {"F1", 112},
    {"F2", 113},
    {"F3", 114},
    {"F4", 115},
    {"F5", 116},
    {"F6", 117},
    {"F7", 118},
    {"F8", 119},
    {"F9", 120},
    {"F10", 121},
    {"F11", 122},
    {"F12", 123},
    {"F13", 124},
    {"F14", 125},
    {"F15", 126},
    {"F16", 127},
    {"F17", 128},
    {"F18", 129},
    {"F19", 130},
    {"F20", 131},
    {"F21", 132},
    {"F22", 133},
    {"F23", 134},
    {"F24", 135},
    {"NUMLOCK", 144},
    {"SCROLL", 145},
    {"LSHIFT", 160},
    {"RSHIFT", 161},
    {"LCONTROL", 162},
    {"RCONTROL", 163},
    {"LMENU", 164},
    {"RMENU", 165},
    {"OEM_1", 186},
    {"OEM_PLUS", 187},
    {"OEM_COMMA", 188},
    {"OEM_MINUS", 189},
    {"OEM_PERIOD", 190},
    {"OEM_2", 191},
    {"OEM_3", 192},
    {"OEM_4", 219},
    {"OEM_5", 220},
    {"OEM_6", 221},
    {"OEM_7", 222},
    {"OEM_102", 226},
    // Aliases that scripts commonly use.
    {"BACKSPACE", 8},
    {"ENTER", 13},
    {"CTRL", 17},
    {"ALT", 18},
    {"ESC", 27},
    {"PAGEUP", 33},
    {"PAGEDOWN", 34},
    {"DEL", 46},
    {"LCTRL", 162},
    {"RCTRL", 163},
    {"LALT", 164},
    {"RALT", 165},
    {"CAPSLOCK", 20},
};

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// vk -> DIK for everything that is not a letter or digit.
struct VkDik {
    int vk, dik;
};
constexpr VkDik kDik[] = {
    {8, 14},   {9, 15},   {13, 28},  {16, 42},   {17, 29},   {18, 56},   {19, 197},  {20, 58},
    {27, 1},   {32, 57},  {33, 201}, {34, 209},  {35, 207},  {36, 199},  {37, 203},  {38, 200},
    {39, 205}, {40, 208}, {44, 183}, {45, 210},  {46, 211},  {91, 219},  {92, 220},  {93, 221},
    {96, 82},  {97, 79},  {98, 80},  {99, 81},   {100, 75},  {101, 76},  {102, 77},  {103, 71},
    {104, 72}, {105, 73}, {106, 55}, {107, 78},  {109, 74},  {110, 83},  {111, 181}, {112, 59},
    {113, 60}, {114, 61}, {115, 62}, {116, 63},  {117, 64},  {118, 65},  {119, 66},  {120, 67},
    {121, 68}, {122, 87}, {123, 88}, {124, 100}, {125, 101}, {126, 102}, {144, 69},  {145, 70},
    {160, 42}, {161, 54}, {162, 29}, {163, 157}, {164, 56},  {165, 184}, {186, 39},  {187, 13},
    {188, 51}, {189, 12}, {190, 52}, {191, 53},  {192, 41},  {219, 26},  {220, 43},  {221, 27},
    {222, 40}, {226, 86},
};

// DIK codes of the letters A..Z in alphabetical order.
constexpr std::array<int, 26> kLetterDik = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                            49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

int vk_from_name(std::string_view name) {
    if (name.empty()) return -1;
    if (std::isdigit(static_cast<unsigned char>(name[0])) && name.size() > 1) {
        int v = 0;
        auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
        if (ec != std::errc() || p != name.data() + name.size() || v < 1 || v > 254) return -1;
        return v;
    }
    std::string u = upper(name);
    if (u.size() == 1) {
        char c = u[0];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return -1;
    }
    if (u.size() > 3 && u.starts_with("VK_")) return vk_from_name(u.substr(3));
    for (const auto& k : kNames)
        if (k.name == u) return k.vk;
    return -1;
}

std::string_view vk_name(int vk) {
    static const std::array<std::string, 36> single = [] {
        std::array<std::string, 36> a;
        for (int i = 0; i < 26; ++i) a[i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i) a[26 + i] = std::string(1, static_cast<char>('0' + i));
        return a;
    }();
    if (vk >= 'A' && vk <= 'Z') return single[vk - 'A'];
    if (vk >= '0' && vk <= '9') return single[26 + vk - '0'];
    for (const auto& k : kNames)
        if (k.vk == vk) return k.name;
    return {};
}

int dik_from_vk(int vk) {
    if (vk >= 'A' && vk <= 'Z') return kLetterDik[vk - 'A'];
    if (vk == '0') return 11;
    if (vk >= '1' && vk <= '9') return vk - '1' + 2;
    for (const auto& k : kDik)
        if (k.vk == vk) return k.dik;
    return 0;
}

}  // namespace host
