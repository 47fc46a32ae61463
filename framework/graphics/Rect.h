// Rectangle, point and span values used by the drawing code.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Vexa {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr Rect() = default;
    constexpr Rect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr bool IsEmpty() const { return w <= 0 || h <= 0; }

    // The usual intersection; the result is empty when w <= 0 or h <= 0.
    // (Computed in 64 bits so that rectangles near the int limits cannot overflow.)
    constexpr Rect Intersection(const Rect& o) const {
        const int64_t x1 = std::max(x, o.x);
        const int64_t y1 = std::max(y, o.y);
        const int64_t x2 = std::min(int64_t(x) + w, int64_t(o.x) + o.w);
        const int64_t y2 = std::min(int64_t(y) + h, int64_t(o.y) + o.h);
        const auto extent = [](int64_t v) { return int(std::clamp<int64_t>(v, -1, INT32_MAX)); };
        return Rect(int(x1), int(y1), extent(x2 - x1), extent(y2 - y1));
    }

    constexpr bool Contains(int px, int py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }

    constexpr bool operator==(const Rect&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point&) const = default;
};

// One horizontal run of pixels: w pixels starting at (x, y).
struct Span {
    int x = 0;
    int y = 0;
    int w = 0;
    constexpr bool operator==(const Span&) const = default;
};

}  // namespace Vexa
