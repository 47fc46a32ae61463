// Colour value of the framework: red, green, blue, alpha (0-255), packed 0xAARRGGBB in pixels.
#pragma once

#include <cstdint>

namespace Vexa {

struct Color {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;

    constexpr Color() = default;
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    // From a packed 0xAARRGGBB value.
    static constexpr Color FromARGB(uint32_t v) {
        return Color(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24));
    }

    constexpr uint32_t ToARGB() const {
        return (uint32_t(a & 0xFF) << 24) | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) |
               uint32_t(b & 0xFF);
    }
    constexpr bool IsOpaqueWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return Color(255, 255, 255, 255); }
    static constexpr Color Black() { return Color(0, 0, 0, 255); }
};

}  // namespace Vexa
