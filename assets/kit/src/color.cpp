// Colours and palettes: mixing, hue-shifted shading ramps, HSV, nearest match, ASCII pixel art.
#include <algorithm>
#include <cmath>

#include "kit/draw.h"

namespace kit {

static uint8_t clamp8(float v) {
    return uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

Rgba mix(Rgba a, Rgba b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
            clamp8(a.b + (b.b - a.b) * t), clamp8(a.a + (b.a - a.a) * t)};
}

Rgba shade(Rgba c, float amount) {
    // Highlights drift warm and light, shadows cool and deep, as hand-made palettes do.
    static constexpr Rgba kLight{255, 246, 222, 255}, kDark{18, 12, 46, 255};
    const float t = std::clamp(std::fabs(amount), 0.0f, 1.0f);
    const Rgba target = amount >= 0 ? kLight : kDark;
    Rgba out = mix(c, target, t);
    out.a = c.a;
    return out;
}

Rgba scale_rgb(Rgba c, float f) {
    return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f), c.a};
}

Rgba from_hsv(float h, float s, float v, uint8_t a) {
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360.0f;
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (int(h / 60.0f)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    return {clamp8((r + m) * 255), clamp8((g + m) * 255), clamp8((b + m) * 255), a};
}

void to_hsv(Rgba c, float& h, float& s, float& v) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        h = 0;
    } else if (mx == r) {
        h = 60.0f * std::fmod((g - b) / d, 6.0f);
    } else if (mx == g) {
        h = 60.0f * ((b - r) / d + 2);
    } else {
        h = 60.0f * ((r - g) / d + 4);
    }
    if (h < 0) h += 360.0f;
}

Palette ramp(Rgba base, int n) {
    Palette p;
    if (n <= 0) return p;
    if (n == 1) return {base};
    const float mid = (n - 1) / 2.0f;
    for (int i = 0; i < n; ++i) p.push_back(shade(base, (i - mid) / mid * 0.7f));
    return p;
}

Palette gradient_palette(Rgba a, Rgba b, int n) {
    Palette p;
    for (int i = 0; i < n; ++i) p.push_back(mix(a, b, n > 1 ? float(i) / float(n - 1) : 0.0f));
    return p;
}

size_t nearest(const Palette& p, Rgba c) {
    size_t best = 0;
    long best_d = -1;
    for (size_t i = 0; i < p.size(); ++i) {
        const long dr = long(p[i].r) - c.r, dg = long(p[i].g) - c.g, db = long(p[i].b) - c.b;
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (best_d < 0 || d < best_d) best_d = d, best = i;
    }
    return best;
}

void draw_ascii(Image& dst, int x, int y, const std::vector<std::string_view>& rows,
                const std::map<char, Rgba>& key, int scale) {
    scale = std::max(scale, 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t col = 0; col < rows[r].size(); ++col) {
            const auto it = key.find(rows[r][col]);
            if (it == key.end()) continue;
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    dst.blend(x + int(col) * scale + sx, y + int(r) * scale + sy, it->second);
        }
    }
}

Image from_ascii(const std::vector<std::string_view>& rows, const std::map<char, Rgba>& key,
                 int scale) {
    scale = std::max(scale, 1);
    size_t w = 0;
    for (auto r : rows) w = std::max(w, r.size());
    Image img(int(w) * scale, int(rows.size()) * scale);
    draw_ascii(img, 0, 0, rows, key, scale);
    return img;
}

}  // namespace kit
