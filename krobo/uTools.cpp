// Geometry, the sine table and text case.
#include "uTools.h"

#include <algorithm>
#include <array>
#include <cmath>

int32_t TruncInt(float v) {
    constexpr float kFar = 1073741824.0f;
    if (!(v == v)) return 0;
    return int32_t(std::trunc(std::clamp(v, -kFar, kFar)));
}

float Distance(TPoint2 p1, TPoint2 p2) {
    const float dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    return std::sqrt(dx * dx + dy * dy);
}

float Angle(TPoint2 p1, TPoint2 p2) {
    return float(std::atan2(p1.Y - p2.Y, p2.X - p1.X));
}

float sin256(int i) {
    static const std::array<float, 256> cos256 = [] {
        std::array<float, 256> t{};
        for (int k = 0; k < 256; ++k)
            t[size_t(k)] = float(std::cos(2.0 * 3.14159265358979323846 * k / 256.0));
        return t;
    }();
    return cos256[size_t(((i % 256) + 256 + 192) % 256)];
}

std::string AnsiUpperCase(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            out += char(c - 32);
        } else if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size()) {
            unsigned cp = (unsigned(c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;  // а..я
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;  // ё and the others
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}
