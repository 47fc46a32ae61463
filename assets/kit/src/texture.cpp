// Gradients, ordered and error-diffusion dithering, and tileable value noise.
#include <algorithm>
#include <cmath>

#include "kit/draw.h"

namespace kit {

namespace {

float gradient_t(int x, int y, int w, int h, GradientKind kind) {
    switch (kind) {
        case GradientKind::Vertical:
            return h > 1 ? (y + 0.5f) / float(h) : 0.0f;
        case GradientKind::Horizontal:
            return w > 1 ? (x + 0.5f) / float(w) : 0.0f;
        case GradientKind::Radial: {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            return std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2.0f);
        }
    }
    return 0.0f;
}

inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

inline float lattice(int x, int y, uint32_t seed, int px, int py) {
    if (px > 0) x = ((x % px) + px) % px;
    if (py > 0) y = ((y % py) + py) % py;
    return float(hash3(x, y, seed) >> 8) * (1.0f / 16777215.0f);
}

inline float smooth(float t) {
    return t * t * (3 - 2 * t);
}

float noise2(float x, float y, uint32_t seed, int px, int py) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(ix, iy, seed, px, py), b = lattice(ix + 1, iy, seed, px, py);
    const float c = lattice(ix, iy + 1, seed, px, py), d = lattice(ix + 1, iy + 1, seed, px, py);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm2(float x, float y, uint32_t seed, int octaves, int px, int py) {
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < std::max(octaves, 1); ++o) {
        sum += amp * noise2(x, y, seed + uint32_t(o) * 1013u, px, py);
        total += amp;
        amp *= 0.5f;
        x *= 2, y *= 2;
        if (px) px *= 2;
        if (py) py *= 2;
    }
    return sum / total;
}

}  // namespace

float bayer4(int x, int y) {
    static constexpr int kM[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kM[y & 3][x & 3] + 0.5f) / 16.0f;
}

void gradient(Image& img, int x, int y, int w, int h, Rgba a, Rgba b, GradientKind kind) {
    for (int yy = std::max(0, y); yy < std::min(img.height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.width, x + w); ++xx)
            img.at(xx, yy) =
                blend_over(img.at(xx, yy), mix(a, b, gradient_t(xx - x, yy - y, w, h, kind)));
}

void dithered_gradient(Image& img, int x, int y, int w, int h, const Palette& steps,
                       GradientKind kind) {
    if (steps.empty()) return;
    const int n = int(steps.size());
    for (int yy = std::max(0, y); yy < std::min(img.height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.width, x + w); ++xx) {
            const float t = gradient_t(xx - x, yy - y, w, h, kind) * float(n - 1);
            const int i = std::clamp(int(std::floor(t + bayer4(xx, yy))), 0, n - 1);
            img.at(xx, yy) = blend_over(img.at(xx, yy), steps[size_t(i)]);
        }
}

void dither_ordered(Image& img, const Palette& p, float strength) {
    if (p.empty()) return;
    const float spread = 48.0f * strength;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Rgba& px = img.at(x, y);
            if (!px.a) continue;
            const float d = (bayer4(x, y) - 0.5f) * spread;
            const Rgba probe{uint8_t(std::clamp(px.r + d, 0.0f, 255.0f)),
                             uint8_t(std::clamp(px.g + d, 0.0f, 255.0f)),
                             uint8_t(std::clamp(px.b + d, 0.0f, 255.0f)), px.a};
            px = p[nearest(p, probe)].with_alpha(px.a);
        }
}

void dither_error(Image& img, const Palette& p) {
    if (p.empty() || img.empty()) return;
    const int w = img.width;
    std::vector<float> err(size_t(w + 2) * 2 * 3, 0.0f);
    auto e = [&](int row, int x, int ch) -> float& {
        return err[(size_t(row & 1) * size_t(w + 2) + size_t(x + 1)) * 3 + size_t(ch)];
    };
    for (int y = 0; y < img.height; ++y) {
        for (int x = -1; x <= w; ++x)
            for (int ch = 0; ch < 3; ++ch) e(y + 1, x, ch) = 0;
        for (int x = 0; x < w; ++x) {
            Rgba& px = img.at(x, y);
            if (!px.a) continue;
            const float want[3] = {px.r + e(y, x, 0), px.g + e(y, x, 1), px.b + e(y, x, 2)};
            const Rgba probe{uint8_t(std::clamp(want[0], 0.0f, 255.0f)),
                             uint8_t(std::clamp(want[1], 0.0f, 255.0f)),
                             uint8_t(std::clamp(want[2], 0.0f, 255.0f)), 255};
            const Rgba got = p[nearest(p, probe)];
            const float q[3] = {want[0] - got.r, want[1] - got.g, want[2] - got.b};
            for (int ch = 0; ch < 3; ++ch) {
                e(y, x + 1, ch) += q[ch] * 7 / 16;
                e(y + 1, x - 1, ch) += q[ch] * 3 / 16;
                e(y + 1, x, ch) += q[ch] * 5 / 16;
                e(y + 1, x + 1, ch) += q[ch] * 1 / 16;
            }
            px = got.with_alpha(px.a);
        }
    }
}

float value_noise(float x, float y, uint32_t seed, int period) {
    return noise2(x, y, seed, period, period);
}

float fbm(float x, float y, uint32_t seed, int octaves, int period) {
    return fbm2(x, y, seed, octaves, period, period);
}

void noise_fill(Image& img, int x, int y, int w, int h, const Palette& p, float cell, uint32_t seed,
                int octaves, bool tile, bool dither) {
    if (p.empty() || w <= 0 || h <= 0) return;
    cell = std::max(cell, 1.0f);
    // Tiling needs a whole number of lattice cells across each side.
    const int px = tile ? std::max(1, int(std::lround(w / cell))) : 0;
    const int py = tile ? std::max(1, int(std::lround(h / cell))) : 0;
    const float cx = tile ? float(w) / px : cell, cy = tile ? float(h) / py : cell;
    const int n = int(p.size());
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            if (!img.contains(x + xx, y + yy)) continue;
            float v = fbm2(xx / cx, yy / cy, seed, octaves, px, py);
            v = std::clamp((v - 0.5f) * 1.9f + 0.5f, 0.0f, 0.9999f);
            const float f = v * float(n) + (dither ? bayer4(xx, yy) - 0.5f : 0.0f);
            const int i = std::clamp(int(std::floor(f)), 0, n - 1);
            img.at(x + xx, y + yy) = blend_over(img.at(x + xx, y + yy), p[size_t(i)]);
        }
}

void speckle(Image& img, int x, int y, int w, int h, Rgba c, int n, Rng& rng) {
    for (int i = 0; i < n; ++i) img.blend(x + rng.range(0, w - 1), y + rng.range(0, h - 1), c);
}

}  // namespace kit
