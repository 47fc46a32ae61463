// The graveyard of the title picture: leaning headstones with engraved crosses, stone and
// wooden crosses, moss at their feet and the mire's fog over their bases.
#include <cmath>
#include <functional>

#include "Gen.h"

namespace mirefall_gen {
namespace {

using kit::Rgba;

// Local coordinates of a grave: u across (0 at the middle), v up from the ground line.
using Inside = std::function<bool(float u, float v)>;
using Colour = std::function<Rgba(float u, float v)>;

// Paints a shape standing at (x, ground), leaning by `lean` radians, 4 x 4 samples a pixel.
void Stand(kit::Image& img, float x, float ground, float lean, float reach, const Inside& inside,
           const Colour& colour) {
    const float c = std::cos(lean), s = std::sin(lean);
    const int x0 = std::max(0, int(x - reach)), x1 = std::min(img.width - 1, int(x + reach));
    const int y0 = std::max(0, int(ground - reach)), y1 = std::min(img.height - 1, int(ground + 4));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            float r = 0, g = 0, b = 0;
            int n = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float dx = px + (sx + 0.5f) / 4 - x, dy = ground - (py + (sy + 0.5f) / 4);
                    const float u = dx * c - dy * s, v = dx * s + dy * c;
                    if (!inside(u, v)) continue;
                    const Rgba k = colour(u, v);
                    r += k.r, g += k.g, b += k.b, ++n;
                }
            if (!n) continue;
            const float cov = n / 16.0f;
            Rgba& d = img.at(px, py);
            d = {uint8_t(d.r * (1 - cov) + r / 16), uint8_t(d.g * (1 - cov) + g / 16),
                 uint8_t(d.b * (1 - cov) + b / 16), 255};
        }
}

// Weathered stone lit by the moon from the right: a light right edge, a dark left one, lichen
// and moss toward the ground, fog over the base.
Rgba Stone(float u, float v, float half, float edge_dist, uint32_t seed, Rgba base) {
    const float n = kit::fbm(u / 9.0f + seed, v / 9.0f, seed, 4);
    Rgba c = kit::mix(kit::scale_rgb(base, 0.7f), kit::scale_rgb(base, 1.15f), n);
    if (edge_dist < 2.5f)
        c = kit::scale_rgb(c, u > 0 ? 1.45f : 0.6f);  // bevel toward the moon
    else
        c = kit::scale_rgb(c, 0.9f + 0.2f * (u / std::fmax(half, 1.0f)));
    const float moss = Clamp01((10.0f + 8.0f * kit::fbm(u / 5.0f, 0.3f, seed + 7, 3) - v) / 8.0f);
    c = kit::mix(c, Rgba::hex(0x24381e), moss * 0.8f);
    const float fog = Clamp01((16.0f - v) / 16.0f);
    return kit::mix(c, Rgba::hex(0x4a4c6a), fog * 0.55f);
}

void Headstone(kit::Image& img, float x, float ground, float w, float h, float lean,
               uint32_t seed) {
    const float half = w / 2, shoulder = h - half;
    auto inside = [=](float u, float v) {
        if (v < -2 || std::fabs(u) > half) return false;
        return v <= shoulder || u * u + (v - shoulder) * (v - shoulder) <= half * half;
    };
    auto colour = [=](float u, float v) {
        const float side = half - std::fabs(u);
        const float top = v > shoulder ? half - std::hypot(u, v - shoulder) : 99.0f;
        const float edge = std::fmin(side, top);
        Rgba c = Stone(u, v, half, edge, seed, Rgba::hex(0x4a5062));
        if (top < 2.5f && edge == top)
            c = kit::scale_rgb(c, 1.25f);  // the rounded top catches the light
        // An engraved cross: a dark cut with a lit lower lip.
        const float cv = shoulder * 0.95f, arm = w * 0.2f, t = std::fmax(1.2f, w * 0.045f);
        const bool upright = std::fabs(u) < t && v > h * 0.4f && v < h * 0.84f;
        const bool bar = std::fabs(v - cv) < t && std::fabs(u) < arm;
        if (upright || bar)
            c = kit::scale_rgb(c, 0.45f);
        else if ((std::fabs(u) < t && std::fabs(v - h * 0.4f + 1) < 1) ||
                 (std::fabs(v - cv + t + 0.8f) < 0.8f && std::fabs(u) < arm))
            c = kit::scale_rgb(c, 1.3f);
        return c;
    };
    Stand(img, x, ground, lean, h + w, inside, colour);
}

void StoneCross(kit::Image& img, float x, float ground, float h, float lean, bool ring,
                uint32_t seed) {
    const float t = h * 0.09f, arm = h * 0.3f, bar = h * 0.7f, r = h * 0.17f;
    auto inside = [=](float u, float v) {
        if (v < -2 || v > h) return false;
        if (std::fabs(u) <= t && v <= h) return true;
        if (std::fabs(v - bar) <= t && std::fabs(u) <= arm) return true;
        if (ring && std::fabs(std::hypot(u, v - bar) - r) <= t * 0.45f) return true;
        return v < h * 0.12f && std::fabs(u) <= t * 2.2f;  // the base block
    };
    auto colour = [=](float u, float v) {
        const float edge =
            std::fmin(t - std::fabs(u), std::fabs(v - bar) <= t ? t - std::fabs(v - bar) : 99.0f);
        return Stone(u, v, t, std::fabs(edge), seed, Rgba::hex(0x525868));
    };
    Stand(img, x, ground, lean, h + arm, inside, colour);
}

void WoodenCross(kit::Image& img, float x, float ground, float h, float lean, uint32_t seed) {
    const float t = h * 0.055f, arm = h * 0.28f, bar = h * 0.72f;
    auto inside = [=](float u, float v) {
        return (std::fabs(u) <= t && v >= -2 && v <= h) ||
               (std::fabs(v - bar) <= t * 0.8f && std::fabs(u) <= arm);
    };
    auto colour = [=](float u, float v) {
        const float grain = kit::fbm(u / 1.5f, v / 14.0f, seed, 3);
        Rgba c = kit::mix(Rgba::hex(0x2a1c14), Rgba::hex(0x5a4232), grain);
        if (u > t * 0.4f || (std::fabs(v - bar) <= t * 0.8f && v > bar + t * 0.3f))
            c = kit::scale_rgb(c, 1.35f);
        const float fog = Clamp01((16.0f - v) / 16.0f);
        return kit::mix(c, Rgba::hex(0x4a4c6a), fog * 0.55f);
    };
    Stand(img, x, ground, lean, h + arm, inside, colour);
}

}  // namespace

void DrawGraves(kit::Image& img) {
    // Back to front: the far ones are smaller and sit higher in the mire.
    StoneCross(img, 402, 588, 46, -0.05f, false, 11);
    Headstone(img, 636, 580, 24, 34, 0.07f, 12);
    WoodenCross(img, 556, 592, 58, 0.14f, 13);
    Headstone(img, 470, 610, 38, 54, -0.08f, 14);
    StoneCross(img, 690, 606, 82, 0.04f, true, 15);
    Headstone(img, 600, 632, 46, 62, 0.05f, 16);
    Headstone(img, 402, 640, 30, 40, 0.12f, 17);
}

}  // namespace mirefall_gen
