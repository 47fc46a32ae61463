// Sample-level shape filling, cylinder/sphere shading and downsampling to kit images.
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace zgen {
namespace {
constexpr int SS = 4;
constexpr float kLx = -0.45f, kLy = -0.75f;  // light from the upper left
}  // namespace

Col hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f,
            float(rgb & 255) / 255.f, a};
}
Col mix(Col x, Col y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
Col lit(Col c, float f) {
    auto ch = [f](float v) {
        return std::clamp(f >= 1 ? v + (1 - v) * (f - 1) * 0.6f + v * (f - 1) * 0.4f : v * f, 0.f,
                          1.f);
    };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), s_(size_t(w * SS) * size_t(h * SS), Col{0, 0, 0, 0}) {}

void Canvas::fill(float x0, float y0, float x1, float y1,
                  const std::function<bool(float, float)>& inside,
                  const std::function<Col(float, float)>& colour) {
    const int W = w_ * SS, H = h_ * SS;
    const int sx0 = std::max(0, int(std::floor(x0 * SS))),
              sy0 = std::max(0, int(std::floor(y0 * SS)));
    const int sx1 = std::min(W - 1, int(std::ceil(x1 * SS))),
              sy1 = std::min(H - 1, int(std::ceil(y1 * SS)));
    for (int sy = sy0; sy <= sy1; ++sy) {
        for (int sx = sx0; sx <= sx1; ++sx) {
            const float x = (float(sx) + 0.5f) / SS, y = (float(sy) + 0.5f) / SS;
            if (!inside(x, y)) continue;
            const Col c = colour(x, y);
            Col& d = s_[size_t(sy) * size_t(W) + size_t(sx)];
            const float a = c.a;
            d.r = c.r * a + d.r * (1 - a);
            d.g = c.g * a + d.g * (1 - a);
            d.b = c.b * a + d.b * (1 - a);
            d.a = a + d.a * (1 - a);
        }
    }
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Col c, float shade) {
    fill(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float x, float y) {
            const float u = (x - cx) / rx, v = (y - cy) / ry;
            return u * u + v * v <= 1;
        },
        [=](float x, float y) {
            const float u = (x - cx) / rx, v = (y - cy) / ry;
            const float d = u * kLx + v * kLy;  // -1..1 toward the light
            const float rim = std::sqrt(std::max(0.f, 1 - u * u - v * v));
            return lit(c, 1 + shade * d * 0.9f - shade * 0.5f * (1 - rim));
        });
}

void Canvas::limb(float x0, float y0, float x1, float y1, float r0, float r1, Col c, float shade) {
    const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-6f, dx * dx + dy * dy);
    const float len = std::sqrt(len2);
    const float nx = -dy / len, ny = dx / len;  // side normal
    const float rm = std::max(r0, r1);
    auto param = [=](float x, float y, float& t, float& dist, float& side) {
        t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.f, 1.f);
        const float px = x0 + dx * t, py = y0 + dy * t;
        dist = std::hypot(x - px, y - py);
        side = (x - px) * nx + (y - py) * ny;
    };
    fill(
        std::min(x0, x1) - rm, std::min(y0, y1) - rm, std::max(x0, x1) + rm, std::max(y0, y1) + rm,
        [=](float x, float y) {
            float t, d, s;
            param(x, y, t, d, s);
            return d <= r0 + (r1 - r0) * t;
        },
        [=](float x, float y) {
            float t, d, s;
            param(x, y, t, d, s);
            const float r = std::max(0.3f, r0 + (r1 - r0) * t);
            const float u = std::clamp(s / r, -1.f, 1.f);
            const float face = nx * kLx + ny * kLy;  // which side faces the light
            return lit(c, 1 + shade * u * (face >= 0 ? 1.f : -1.f) * 0.8f - shade * 0.4f * u * u);
        });
}

void Canvas::polygon(const std::vector<float>& xy, Col c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        x0 = std::min(x0, xy[i]);
        x1 = std::max(x1, xy[i]);
        y0 = std::min(y0, xy[i + 1]);
        y1 = std::max(y1, xy[i + 1]);
    }
    const size_t n = xy.size() / 2;
    fill(
        x0, y0, x1, y1,
        [&](float x, float y) {
            bool in = false;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        },
        [&](float, float) { return c; });
}

void Canvas::rect(float x, float y, float w, float h, Col c) {
    fill(
        x, y, x + w, y + h,
        [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; },
        [&](float, float) { return c; });
}

kit::Image Canvas::image() const {
    kit::Image img(w_, h_);
    const int W = w_ * SS;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            Col sum{0, 0, 0, 0};
            for (int j = 0; j < SS; ++j)
                for (int i = 0; i < SS; ++i) {
                    const Col& s = s_[size_t(y * SS + j) * size_t(W) + size_t(x * SS + i)];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            const float n = SS * SS;
            const float a = sum.a / n;
            kit::Rgba p;
            if (a > 0.002f) {
                p.r = uint8_t(std::lround(std::clamp(sum.r / n / a, 0.f, 1.f) * 255));
                p.g = uint8_t(std::lround(std::clamp(sum.g / n / a, 0.f, 1.f) * 255));
                p.b = uint8_t(std::lround(std::clamp(sum.b / n / a, 0.f, 1.f) * 255));
                p.a = uint8_t(std::lround(std::clamp(a, 0.f, 1.f) * 255));
            }
            img.at(x, y) = p;
        }
    }
    return img;
}

void Canvas::ink(kit::Image& img, kit::Rgba c, int threshold) {
    const kit::Image src = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (src.at(x, y).a >= threshold) continue;
            int best = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && src.contains(x + dx, y + dy))
                        best = std::max<int>(best, src.at(x + dx, y + dy).a);
            if (best < threshold) continue;
            kit::Rgba under = src.at(x, y);
            const float a = float(c.a) / 255.f * float(best) / 255.f;
            // Ink goes under what is already there.
            const float ua = float(under.a) / 255.f;
            const float oa = ua + a * (1 - ua);
            kit::Rgba o;
            o.a = uint8_t(std::lround(oa * 255));
            auto ch = [&](uint8_t u, uint8_t i) {
                return uint8_t(
                    std::lround((float(u) * ua + float(i) * a * (1 - ua)) / std::max(oa, 1e-6f)));
            };
            o.r = ch(under.r, c.r);
            o.g = ch(under.g, c.g);
            o.b = ch(under.b, c.b);
            img.at(x, y) = o;
        }
}

namespace {
float hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}
}  // namespace

float noise(float x, float y, uint32_t seed, int period) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    auto at = [&](int a, int b) {
        if (period > 0) {
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return hash(a, b, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * sx;
    const float bot = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * sx;
    return top + (bot - top) * sy;
}

float fbm(float x, float y, uint32_t seed, int period, int octaves) {
    float sum = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(x, y, seed + uint32_t(o) * 17u, period) * amp;
        total += amp;
        x *= 2;
        y *= 2;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / total;
}

}  // namespace zgen
