// Backgrounds, the street, building walls, vehicles and crates of the three levels.
#include <algorithm>
#include <cmath>

#include "Gen.h"

namespace varkon_gen {
namespace {

// One row of a city's towers against the sky: flat roofs, setbacks, spires and masts, window
// grids of which a share is lit. `lit` 0 leaves the towers dark.
void Towers(kit::Image& img, int base, int minH, int maxH, int minW, int maxW, kit::Rgba body,
            kit::Rgba window, float lit, uint64_t seed) {
    kit::Rng rng(seed);
    for (int x = -rng.range(0, 30); x < img.width;) {
        const int w = rng.range(minW, maxW), h = rng.range(minH, maxH), top = base - h;
        kit::fill_rect(img, x, top, w, h + 40, body);
        const int kind = rng.range(0, 5);
        if (kind == 0) {  // a setback crown
            kit::fill_rect(img, x + w / 5, top - h / 8, w - 2 * (w / 5), h / 8 + 1, body);
        } else if (kind == 1) {  // a spire
            std::vector<kit::Point> spire = {{float(x + w / 2 - w / 6), float(top)},
                                             {float(x + w / 2), float(top - h / 4)},
                                             {float(x + w / 2 + w / 6), float(top)}};
            kit::fill_polygon_aa(img, spire, body);
        } else if (kind == 2) {  // a mast with its warning light
            kit::vline(img, x + w / 2, top - 22, top, body);
            kit::fill_circle_aa(img, float(x + w / 2), float(top - 22), 1.6f,
                                kit::Rgba(255, 60, 40, lit > 0 ? 255 : 120));
        } else if (kind == 3) {  // a water tank on legs
            kit::fill_rect(img, x + w / 3, top - 12, 10, 9, body);
            kit::vline(img, x + w / 3 + 1, top - 3, top, body);
            kit::vline(img, x + w / 3 + 8, top - 3, top, body);
        }
        if (lit > 0) {
            const int cw = rng.range(4, 6), ch = rng.range(6, 8);
            for (int wy = top + 5; wy < img.height; wy += ch)
                for (int wx = x + 3; wx + 2 < x + w - 2; wx += cw)
                    if (rng.chance(lit))
                        kit::fill_rect(img, wx, wy, 2, 3,
                                       kit::mix(window, body, float(rng.range(0, 40)) / 100.0f));
        }
        x += w + rng.range(-4, 8);
    }
}

// Behind every menu: the city at night under a full moon, the hero watching from a rooftop at
// the left, and a dark glass panel where the menu lines are written.
kit::Image MenuBackground() {
    kit::Image img(640, 480);
    kit::dithered_gradient(
        img, 0, 0, 640, 480,
        kit::gradient_palette(kit::Rgba::hex(0x060814), kit::Rgba::hex(0x3a1838), 10));
    kit::Rng rng(5);
    for (int i = 0; i < 160; ++i) {
        const int x = rng.range(0, 639), y = rng.range(0, 300);
        const uint8_t a = uint8_t(rng.range(90, 230));
        img.blend(x, y, kit::Rgba(255, 255, 240, a));
        if (a > 210) {  // the brightest with a little cross
            img.blend(x - 1, y, kit::Rgba(255, 255, 240, 80));
            img.blend(x + 1, y, kit::Rgba(255, 255, 240, 80));
            img.blend(x, y - 1, kit::Rgba(255, 255, 240, 80));
            img.blend(x, y + 1, kit::Rgba(255, 255, 240, 80));
        }
    }
    // the moon with its halo and seas
    for (int r = 90; r > 40; r -= 5)
        kit::fill_circle_aa(img, 92, 88, float(r), kit::Rgba(200, 210, 255, 7));
    kit::fill_circle_aa(img, 92, 88, 40, kit::Rgba::hex(0xe8e4d0));
    kit::fill_circle_aa(img, 80, 78, 9, kit::Rgba::hex(0xc8c4b4));
    kit::fill_circle_aa(img, 104, 100, 12, kit::Rgba::hex(0xcfcbba));
    kit::fill_circle_aa(img, 98, 72, 5, kit::Rgba::hex(0xd0ccbc));
    kit::fill_circle_aa(img, 100, 84, 38, kit::Rgba(20, 20, 60, 40));  // the shaded side
    Towers(img, 440, 80, 230, 26, 56, kit::Rgba::hex(0x24142c), kit::Rgba::hex(0xc890a0), 0.08f,
           11);
    kit::gradient(img, 0, 330, 640, 150, kit::Rgba(120, 40, 90, 0), kit::Rgba(120, 40, 90, 90));
    Towers(img, 480, 40, 170, 34, 80, kit::Rgba::hex(0x0c0810), kit::Rgba::hex(0xffd080), 0.3f, 12);
    // the hero on a rooftop at the left, his scarf in the wind, the moon rimming him
    const kit::Rgba ink = kit::Rgba::hex(0x040306);
    kit::fill_rect(img, 20, 360, 130, 120, ink);
    kit::fill_rect(img, 14, 352, 142, 10, ink);
    kit::hline(img, 14, 155, 352, kit::Rgba::hex(0x3a3050));
    const float hx = 86, hy = 352;
    kit::line_aa(img, hx - 6, hy, hx - 2, hy - 30, 6, ink);  // legs
    kit::line_aa(img, hx + 7, hy, hx + 2, hy - 30, 6, ink);
    kit::fill_round_rect(img, hx - 8, hy - 58, 16, 32, 5, ink);    // body
    kit::fill_circle_aa(img, hx, hy - 66, 8, ink);                 // head
    kit::line_aa(img, hx + 6, hy - 52, hx + 30, hy - 60, 4, ink);  // the carbine over his arm
    kit::line_aa(img, hx - 2, hy - 60, hx - 30, hy - 52, 3, kit::Rgba::hex(0xa01820));  // scarf
    kit::line_aa(img, hx - 30, hy - 52, hx - 42, hy - 58, 2, kit::Rgba::hex(0xa01820));
    kit::line_aa(img, hx - 7, hy - 72, hx - 9, hy - 40, 1.2f, kit::Rgba::hex(0x8088b0));  // rim
    kit::line_aa(img, hx - 7, hy - 70, hx - 2, hy - 74, 1.2f, kit::Rgba::hex(0x8088b0));
    // the panel behind the menu lines: dark glass with a thin light edge
    kit::fill_round_rect(img, 178, 98, 430, 358, 10, kit::Rgba(4, 4, 16, 150));
    kit::Image outer(640, 480), inner(640, 480);
    kit::fill_round_rect(outer, 178, 98, 430, 358, 10, kit::kWhite);
    kit::fill_round_rect(inner, 179, 99, 428, 356, 9, kit::kWhite);
    for (size_t i = 0; i < outer.pixels.size(); ++i) {
        const int a = outer.pixels[i].a * (255 - inner.pixels[i].a) / 255;
        if (a)
            img.pixels[i] =
                kit::blend_over(img.pixels[i], kit::Rgba(160, 150, 220, uint8_t(a * 70 / 255)));
    }
    return img;
}

// Behind every level: a city at dusk, the sun going down behind hazy towers, the near towers
// already lit.
kit::Image LevelBackground() {
    kit::Image img(640, 480);
    kit::dithered_gradient(
        img, 0, 0, 640, 200,
        kit::gradient_palette(kit::Rgba::hex(0x18204a), kit::Rgba::hex(0x6a3c72), 10));
    kit::dithered_gradient(
        img, 0, 200, 640, 120,
        kit::gradient_palette(kit::Rgba::hex(0x6a3c72), kit::Rgba::hex(0xe07850), 10));
    kit::dithered_gradient(
        img, 0, 320, 640, 160,
        kit::gradient_palette(kit::Rgba::hex(0xe07850), kit::Rgba::hex(0xffc878), 8));
    // the sun's glow and disc, low over the towers
    for (int r = 150; r > 0; r -= 6)
        kit::fill_circle_aa(img, 430, 300, float(r), kit::Rgba(255, 190, 110, 10));
    kit::fill_circle_aa(img, 430, 300, 34, kit::Rgba(255, 220, 150, 255));
    kit::fill_circle_aa(img, 430, 300, 30, kit::Rgba(255, 240, 200, 255));
    // long banks of cloud, dark above and lit from below by the low sun
    kit::Rng rng(61);
    for (int i = 0; i < 8; ++i) {
        const float cy = float(rng.range(80, 270)), cx = float(rng.range(-40, 640));
        const float len = float(rng.range(70, 180));
        const float t = (cy - 80) / 190.0f;
        const kit::Rgba body = kit::mix(kit::Rgba::hex(0x3a2c56), kit::Rgba::hex(0x8a4a66), t);
        const kit::Rgba lit = kit::mix(kit::Rgba::hex(0xe07868), kit::Rgba::hex(0xffb078), t);
        const int puffs = 8 + rng.range(0, 6);
        for (int k = 0; k < puffs; ++k) {
            const float u = float(rng.real(-0.5, 0.5));
            const float r =
                (1.0f - 1.6f * std::fabs(u)) * (5 + 5 * t) * float(rng.real(0.6, 1.3)) + 2;
            kit::fill_ellipse_aa(img, cx + u * len * 1.6f, cy - r * 0.4f,
                                 r * float(rng.real(1.6, 3.2)), r,
                                 body.with_alpha(uint8_t(rng.range(150, 220))));
        }
        kit::fill_ellipse_aa(img, cx, cy + 2, len * 0.85f, 3.5f, body.with_alpha(220));
        kit::fill_ellipse_aa(img, cx + len * 0.05f, cy + 3.5f, len * 0.7f, 1.8f,
                             lit.with_alpha(200));
    }
    // three rows of towers, paler with distance, and haze between them
    Towers(img, 400, 40, 120, 22, 48, kit::Rgba::hex(0xa87c98), kit::Rgba::hex(0xd8a0a0), 0.0f, 71);
    kit::gradient(img, 0, 300, 640, 120, kit::Rgba(255, 170, 130, 0),
                  kit::Rgba(255, 170, 130, 110));
    Towers(img, 430, 50, 150, 28, 60, kit::Rgba::hex(0x5a4060), kit::Rgba::hex(0xffc880), 0.12f,
           72);
    kit::gradient(img, 0, 360, 640, 100, kit::Rgba(230, 130, 110, 0), kit::Rgba(230, 130, 110, 90));
    Towers(img, 470, 40, 120, 36, 80, kit::Rgba::hex(0x241a2c), kit::Rgba::hex(0xffd890), 0.25f,
           73);
    return img;
}

// The street of level 1: a kerb along the top, then asphalt with grit and a worn lane mark.
kit::Image Floor() {
    kit::Image img(25, 14);
    kit::noise_fill(img, 0, 0, 25, 14, kit::ramp(kit::Rgba::hex(0x4a4a52), 4), 5, 3);
    kit::fill_rect(img, 0, 0, 25, 4, kit::Rgba::hex(0xa8a8a4));
    kit::hline(img, 0, 24, 0, kit::Rgba::hex(0xd8d8d0));
    kit::hline(img, 0, 24, 3, kit::Rgba::hex(0x6a6a68));
    kit::vline(img, 0, 0, 3, kit::Rgba::hex(0x5a5a58));
    kit::hline(img, 0, 24, 4, kit::Rgba::hex(0x202024));
    kit::fill_rect(img, 6, 9, 13, 2, kit::Rgba::hex(0xc8b040));
    kit::hline(img, 6, 18, 9, kit::Rgba::hex(0xe0d070));
    return img;
}

// ---- building walls ------------------------------------------------------------------------
// The level tints these tiles with saturated colours, so they are painted in light neutral tones
// that take the tint as paint, with dark glass and frames that stay dark after it. Light comes
// from the upper left; every tile repeats edge to edge, so nothing shades across a whole tile.

// A steady pseudo-random value in [0, 1) for a cell of a pattern.
float CellNoise(int a, int b, uint32_t seed) {
    uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffff) / 65536.0f;
}

// The wall's paint at a brightness (1 = the lit face of the stone).
kit::Rgba Paint(float v) {
    const kit::Rgba base = kit::Rgba::hex(0xf4f0e8);
    return kit::scale_rgb(base, std::clamp(v, 0.0f, 1.1f));
}

// Multiplies the brightness of a rectangle of the tile (shadows cast on the wall).
void Darken(kit::Image& img, int x, int y, int w, int h, float f) {
    for (int yy = std::max(0, y); yy < std::min(img.height, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(img.width, x + w); ++xx)
            img.at(xx, yy) = kit::scale_rgb(img.at(xx, yy), f);
}

// A window set into the wall: stone lintel, shadowed reveals, a dark frame with bars, glass with
// a sky reflection, and a sill throwing its shadow down. `blind` (0..1) draws a blind that far
// down.
void Window(kit::Image& img, int x, int y, int w, int h, int panesAcross, float blind,
            uint32_t seed) {
    // lintel and its shadow
    kit::fill_rect(img, x - 3, y - 6, w + 6, 6, Paint(0.98f));
    kit::hline(img, x - 3, x + w + 2, y - 6, Paint(1.06f));
    kit::hline(img, x - 3, x + w + 2, y - 1, Paint(0.62f));
    kit::vline(img, x + w + 2, y - 6, y - 1, Paint(0.7f));
    // the opening: reveals shadowed at the top and left, lit at the right
    kit::fill_rect(img, x, y, w, h, Paint(0.5f));
    kit::fill_rect(img, x + w - 2, y, 2, h, Paint(0.86f));
    kit::fill_rect(img, x, y, w, 3, Paint(0.36f));
    // frame and glass
    const kit::Rgba frame = kit::Rgba::hex(0x2c3036), glassTop = kit::Rgba::hex(0x243044),
                    glassLow = kit::Rgba::hex(0x4a5a70);
    const int gx = x + 2, gy = y + 3, gw = w - 4, gh = h - 3;
    kit::fill_rect(img, gx, gy, gw, gh, frame);
    for (int yy = gy + 2; yy < gy + gh - 2; ++yy) {
        const float t = float(yy - gy) / float(gh);
        for (int xx = gx + 2; xx < gx + gw - 2; ++xx) {
            kit::Rgba c = kit::mix(glassTop, glassLow, t);
            // the sky's reflection: a broad and a thin slanting band
            const float d = float(xx - gx) / float(gw) + 0.5f * float(yy - gy) / float(gh);
            if ((d > 0.28f && d < 0.42f) || (d > 0.5f && d < 0.55f))
                c = kit::mix(c, kit::Rgba::hex(0x8a96a4), 0.25f);
            if (yy < gy + 2 + int(blind * float(gh - 4))) {
                const bool slat = (yy - gy) % 3 == 0;
                c = slat ? kit::Rgba::hex(0x9a948a) : kit::Rgba::hex(0xd8d0c0);
            }
            img.at(xx, yy) = c;
        }
    }
    // the recess's shadow over the glass
    Darken(img, gx + 2, gy + 2, 3, gh - 4, 0.7f);
    Darken(img, gx + 2, gy + 2, gw - 4, 2, 0.7f);
    // bars: mullions and a transom
    for (int i = 1; i < panesAcross; ++i)
        kit::fill_rect(img, gx + i * gw / panesAcross - 1, gy, 2, gh, frame);
    kit::fill_rect(img, gx, gy + gh / 3, gw, 2, frame);
    (void)seed;
    // sill: lit top, face, and the shadow it throws
    kit::fill_rect(img, x - 3, y + h, w + 6, 4, Paint(0.9f));
    kit::hline(img, x - 3, x + w + 2, y + h, Paint(1.08f));
    kit::hline(img, x - 3, x + w + 2, y + h + 3, Paint(0.6f));
    Darken(img, x - 2, y + h + 4, w + 6, 2, 0.72f);
    Darken(img, x + w + 3, y + h - 1, 1, 5, 0.8f);
}

// wall01: a brick storey, two windows, a stone pilaster at either edge and a ledge on top.
kit::Image BrickStorey() {
    const int W = 100, H = 100, ledge = 10;
    kit::Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int row = (y - ledge) / 6, ry = (y - ledge) % 6;
            const int off = (row % 2) * 10, bx = (x + off) / 20, rx = (x + off) % 20;
            float v;
            if (ry == 5 || rx == 19)
                v = 0.7f;  // mortar
            else
                v = 0.84f + 0.12f * CellNoise(bx % 5, row, 11) +
                    0.04f * (CellNoise(x, y, 12) - 0.5f) - (ry == 0 ? 0.0f : 0.0f) +
                    (ry == 0 || rx == 0 ? 0.05f : 0.0f) - (ry == 4 ? 0.05f : 0.0f);
            img.at(x, y) = Paint(v);
        }
    // pilasters of smooth stone across the tile edge, lit on their left faces
    for (int y = ledge; y < H; ++y) {
        for (int x : {0, 1, 2, 3, 4, 95, 96, 97, 98, 99})
            img.at(x, y) = Paint(0.95f + 0.03f * (CellNoise(x, y, 13) - 0.5f));
        img.at(95, y) = Paint(1.06f);
        img.at(4, y) = Paint(0.64f);
        img.at(5, y) = kit::scale_rgb(img.at(5, y), 0.75f);
        img.at(6, y) = kit::scale_rgb(img.at(6, y), 0.88f);
    }
    // the ledge: lit top, moulded face, dark underside, its shadow on the bricks
    kit::fill_rect(img, 0, 0, W, ledge, Paint(0.9f));
    kit::hline(img, 0, W - 1, 0, Paint(1.08f));
    kit::hline(img, 0, W - 1, 1, Paint(1.0f));
    for (int x = 0; x < W; x += 10) kit::fill_rect(img, x + 2, 4, 5, 3, Paint(0.76f));
    kit::hline(img, 0, W - 1, ledge - 2, Paint(0.62f));
    kit::hline(img, 0, W - 1, ledge - 1, Paint(0.48f));
    Darken(img, 0, ledge, W, 3, 0.7f);
    Window(img, 12, 28, 26, 50, 2, 0.0f, 1);
    Window(img, 62, 28, 26, 50, 2, 0.45f, 2);
    return img;
}

// wall02: a rendered storey with one wide window behind a balcony rail, panel joints at the
// edges and a plain band on top.
kit::Image RenderedStorey() {
    const int W = 80, H = 79, band = 8;
    kit::Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float n = kit::fbm(float(x) / 10.0f, float(y) / 10.0f, 21, 3, 8);
            img.at(x, y) = Paint(0.84f + 0.1f * n + 0.03f * (CellNoise(x, y, 22) - 0.5f));
        }
    // panel joints at the tile edges: a groove in shadow with a lit lip
    kit::vline(img, 0, 0, H - 1, Paint(0.55f));
    kit::vline(img, 1, 0, H - 1, Paint(0.72f));
    kit::vline(img, W - 1, 0, H - 1, Paint(1.02f));
    // the band
    kit::fill_rect(img, 0, 0, W, band, Paint(0.93f));
    kit::hline(img, 0, W - 1, 0, Paint(1.06f));
    for (int x = 0; x < W; x += 8) kit::vline(img, x, 2, band - 2, Paint(0.78f));
    kit::hline(img, 0, W - 1, band - 1, Paint(0.55f));
    Darken(img, 0, band, W, 3, 0.75f);
    Window(img, 14, 20, 52, 44, 3, 0.0f, 3);
    // the balcony: a slab and a rail of dark bars in front of the glass
    const kit::Rgba iron = kit::Rgba::hex(0x24282c);
    kit::fill_rect(img, 8, 64, 64, 5, Paint(0.92f));
    kit::hline(img, 8, 71, 64, Paint(1.08f));
    kit::hline(img, 8, 71, 68, Paint(0.5f));
    Darken(img, 9, 69, 64, 3, 0.7f);
    kit::fill_rect(img, 10, 50, 60, 2, iron);
    for (int x = 12; x < 70; x += 5) kit::vline(img, x, 52, 63, iron);
    kit::vline(img, 10, 50, 63, iron);
    kit::vline(img, 69, 50, 63, iron);
    return img;
}

// ---- ground of levels 2 and 3 (tinted by the level; only the top rows show above the screen's
// edge, so the detail is there) ---------------------------------------------------------------

// wall03: a kerbed pavement over packed earth and stones.
kit::Image Pavement() {
    const int W = 80, H = 100;
    kit::Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float n = kit::fbm(float(x) / 8.0f, float(y) / 8.0f, 31, 3, 10);
            img.at(x, y) = Paint(0.5f + 0.18f * n);
        }
    kit::Rng rng(32);
    for (int i = 0; i < 24; ++i) {  // stones in the earth, lit from the upper left
        const float x = float(rng.range(2, W - 3)), y = float(rng.range(28, H - 3));
        const float r = float(rng.range(1, 3)) + 0.5f;
        kit::fill_circle_aa(img, x + 0.7f, y + 0.7f, r, Paint(0.32f));
        kit::fill_circle_aa(img, x, y, r, Paint(0.62f + 0.1f * float(rng.real())));
        kit::fill_circle_aa(img, x - r * 0.35f, y - r * 0.35f, r * 0.4f, Paint(0.82f));
    }
    // kerb stone: lit top, face, dark lower edge
    kit::fill_rect(img, 0, 0, W, 7, Paint(0.92f));
    kit::hline(img, 0, W - 1, 0, Paint(1.08f));
    kit::hline(img, 0, W - 1, 1, Paint(1.0f));
    kit::hline(img, 0, W - 1, 6, Paint(0.55f));
    for (int x : {0, 40}) {
        kit::vline(img, x, 0, 6, Paint(0.45f));
        kit::vline(img, x + 1, 0, 6, Paint(1.02f));
    }
    // paving slabs under it, joints every 20 pixels, each slab a little different
    for (int sx = 0; sx < W; sx += 20) {
        const float v = 0.78f + 0.1f * CellNoise(sx, 0, 33);
        kit::fill_rect(img, sx, 7, 20, 15, Paint(v));
        kit::hline(img, sx, sx + 19, 7, Paint(v + 0.1f));
        kit::vline(img, sx, 7, 21, Paint(0.42f));
        kit::vline(img, sx + 1, 8, 21, Paint(v + 0.08f));
    }
    kit::hline(img, 0, W - 1, 22, Paint(0.35f));
    Darken(img, 0, 23, W, 3, 0.7f);
    return img;
}

// wall04: the arena's wall of dressed stone blocks under a coping.
kit::Image Masonry() {
    const int W = 100, H = 100, cope = 8;
    kit::Image img(W, H);
    for (int y = cope; y < H; ++y) {
        const int row = (y - cope) / 18, ry = (y - cope) % 18;
        const int off = (row % 2) * 25;
        for (int x = 0; x < W; ++x) {
            const int bx = ((x + off) % W) / 50, rx = (x + off) % 50;
            const float n = kit::fbm(float(x) / 6.0f, float(y) / 6.0f, 41, 3, 0);
            float v = 0.7f + 0.14f * CellNoise(bx, row, 42) + 0.1f * (n - 0.5f);
            if (ry == 17 || rx == 49)
                v = 0.36f;  // joint
            else if (ry == 0 || rx == 0)
                v += 0.14f;  // lit bevel
            else if (ry == 16 || rx == 48)
                v -= 0.16f;  // shadowed bevel
            img.at(x, y) = Paint(v);
        }
    }
    kit::Rng rng(43);
    for (int i = 0; i < 5; ++i) {  // cracks
        float x = float(rng.range(5, W - 5)), y = float(rng.range(cope + 4, H - 10));
        for (int k = 0; k < 5; ++k) {
            const float nx = x + float(rng.range(-3, 3)), ny = y + float(rng.range(2, 4));
            kit::line_aa(img, x, y, nx, ny, 1.0f, Paint(0.3f));
            x = nx, y = ny;
        }
    }
    // the coping: a rounded top, lit, throwing a shadow on the blocks
    kit::fill_rect(img, 0, 0, W, cope, Paint(0.9f));
    kit::hline(img, 0, W - 1, 0, Paint(1.1f));
    kit::hline(img, 0, W - 1, 1, Paint(1.02f));
    kit::hline(img, 0, W - 1, cope - 2, Paint(0.62f));
    kit::hline(img, 0, W - 1, cope - 1, Paint(0.4f));
    for (int x : {0, 50}) kit::vline(img, x, 0, cope - 1, Paint(0.5f));
    Darken(img, 0, cope, W, 3, 0.7f);
    return img;
}

// ---- vehicles and crates ----------------------------------------------------------------------

// A tyre with its rim, spokes and hub, lit from the upper left.
void Wheel(kit::Image& img, float cx, float cy, float r) {
    kit::fill_circle_aa(img, cx, cy, r, kit::Rgba::hex(0x16181a));
    kit::ellipse_aa(img, cx, cy, r - 1.5f, r - 1.5f, 1.2f, kit::Rgba::hex(0x34383c));
    const float rim = r * 0.58f;
    kit::fill_circle_aa(img, cx, cy, rim, kit::Rgba::hex(0x8a9098));
    kit::fill_circle_aa(img, cx - rim * 0.12f, cy - rim * 0.12f, rim * 0.82f,
                        kit::Rgba::hex(0xc4cad2));
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 1.2566f + 0.3f;
        kit::line_aa(img, cx, cy, cx + std::cos(a) * rim * 0.8f, cy + std::sin(a) * rim * 0.8f,
                     std::max(1.5f, r * 0.1f), kit::Rgba::hex(0x70767e));
    }
    kit::fill_circle_aa(img, cx, cy, rim * 0.28f, kit::Rgba::hex(0x50565e));
    kit::fill_circle_aa(img, cx - 1, cy - 1, rim * 0.12f, kit::Rgba::hex(0xe8ecf0));
}

// Dark glass with the sky's reflection falling across it.
void Glass(kit::Image& img, const std::vector<kit::Point>& shape) {
    kit::Image layer(img.width, img.height);
    kit::fill_polygon_aa(layer, shape, kit::kWhite);
    float y0 = 1e9f, y1 = -1e9f;
    for (const kit::Point& p : shape) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t a = layer.at(x, y).a;
            if (a == 0) continue;
            const float t = (float(y) - y0) / std::max(1.0f, y1 - y0);
            kit::Rgba c = kit::mix(kit::Rgba::hex(0x6a86a4), kit::Rgba::hex(0x1a2230), t);
            const float d = float(x) + 0.8f * float(y);
            if (std::fmod(d, 60.0f) < 9.0f) c = kit::mix(c, kit::Rgba::hex(0xc8daea), 0.5f);
            img.blend(x, y, c.with_alpha(a));
        }
}

// Light along the top of the body, shadow toward the sills: multiplies the opaque pixels of a
// layer between two rows.
void BodyLight(kit::Image& img, float y0, float y1) {
    for (int y = 0; y < img.height; ++y) {
        const float t = std::clamp((float(y) - y0) / (y1 - y0), 0.0f, 1.0f);
        const float f = 1.18f - 0.5f * t;
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y).a > 0) img.at(x, y) = kit::scale_rgb(img.at(x, y), f);
    }
}

// A ground shadow under a vehicle or a crate.
void GroundShadow(kit::Image& img, float cx, float cy, float rx) {
    kit::fill_ellipse_aa(img, cx, cy, rx, 4, kit::Rgba(0, 0, 0, 110));
}

kit::Image Car(kit::Rgba paint, bool estate) {
    kit::Image img(200, 150);
    GroundShadow(img, 100, 145, 96);
    kit::Image body(200, 150);
    // side view, the front to the right: bumper, bonnet, windscreen, roof, rear
    std::vector<kit::Point> shape = {{4, 104},
                                     {6, 92},
                                     {14, 86},
                                     {estate ? 24.0f : 34.0f, 84},
                                     {estate ? 30.0f : 52.0f, 62},
                                     {estate ? 40.0f : 62.0f, 58},
                                     {126, 58},
                                     {140, 62},
                                     {158, 84},
                                     {186, 88},
                                     {196, 96},
                                     {196, 112},
                                     {190, 122},
                                     {10, 122}};
    kit::fill_polygon_aa(body, shape, paint);
    BodyLight(body, 60, 122);
    kit::blit(img, body, 0, 0);
    // the shoulder's highlight and the crease under it
    kit::line_aa(img, 12, 88, 186, 90, 1.5f, kit::shade(paint, 0.5f));
    kit::line_aa(img, 8, 104, 194, 104, 1.2f, kit::shade(paint, -0.5f));
    // windows and the pillars between them
    const float rear = estate ? 36 : 58;
    Glass(img, {{rear, 82}, {rear + 8, 64}, {94, 64}, {94, 82}});
    Glass(img, {{100, 82}, {100, 64}, {124, 64}, {136, 66}, {152, 82}});
    kit::fill_rect(img, 94, 62, 6, 22, kit::shade(paint, -0.35f));
    // doors, handles, mirror
    kit::vline(img, 98, 84, 118, kit::shade(paint, -0.6f));
    if (!estate)
        kit::vline(img, 56, 84, 116, kit::shade(paint, -0.6f));
    else
        kit::vline(img, 40, 64, 116, kit::shade(paint, -0.6f));
    kit::fill_round_rect(img, 82, 92, 9, 3, 1, kit::Rgba::hex(0xdfe4e8));
    kit::fill_round_rect(img, 128, 92, 9, 3, 1, kit::Rgba::hex(0xdfe4e8));
    kit::fill_round_rect(img, 146, 76, 8, 6, 2, kit::shade(paint, -0.3f));
    // lights and bumpers
    kit::fill_round_rect(img, 184, 92, 11, 8, 3, kit::Rgba::hex(0xfff4c0));
    kit::fill_round_rect(img, 186, 94, 6, 4, 2, kit::kWhite);
    kit::fill_round_rect(img, 4, 92, 7, 9, 2, kit::Rgba::hex(0xd01818));
    kit::fill_round_rect(img, 2, 110, 26, 8, 3, kit::Rgba::hex(0x2a2c30));
    kit::fill_round_rect(img, 172, 110, 26, 8, 3, kit::Rgba::hex(0x2a2c30));
    // wheel arches cut dark, then the wheels
    for (float x : {44.0f, 156.0f}) {
        kit::fill_circle_aa(img, x, 124, 22, kit::Rgba::hex(0x0c0c0e));
        Wheel(img, x, 126, 19);
    }
    kit::outline(img, kInk);
    return img;
}

kit::Image Truck(bool van) {
    kit::Image img(400, 240);
    GroundShadow(img, 196, 234, 196);
    if (van) {
        // A tall box van: its roof is where the hero stands (the block's top), cab to the right.
        const kit::Rgba paint = kit::Rgba::hex(0xe8e4d8);
        kit::Image body(400, 240);
        kit::fill_round_rect(body, 0, 10, 300, 196, 8, paint);
        std::vector<kit::Point> cab = {{296, 206}, {296, 70},  {340, 70},
                                       {376, 116}, {394, 126}, {394, 206}};
        kit::fill_polygon_aa(body, cab, paint);
        BodyLight(body, 10, 210);
        kit::blit(img, body, 0, 0);
        kit::hline(img, 4, 295, 12, kit::Rgba::hex(0xffffff));
        // the company's stripe and roof rail
        kit::fill_rect(img, 0, 70, 296, 22, kit::Rgba::hex(0xc02828));
        kit::fill_rect(img, 0, 94, 296, 5, kit::Rgba::hex(0x303840));
        kit::hline(img, 0, 295, 70, kit::Rgba::hex(0xe85050));
        // panel joints and the sliding door
        for (int x = 60; x < 296; x += 60) kit::vline(img, x, 12, 204, kit::Rgba::hex(0xb8b4a8));
        kit::rect(img, 196, 100, 70, 104, kit::Rgba::hex(0x8a867c));
        kit::fill_round_rect(img, 200, 150, 10, 4, 1, kit::Rgba::hex(0x404448));
        Glass(img, {{204, 104}, {262, 104}, {262, 132}, {204, 132}});
        Glass(img, {{306, 80}, {336, 80}, {366, 118}, {306, 118}});
        kit::vline(img, 300, 72, 204, kit::Rgba::hex(0x9a968c));
        kit::fill_round_rect(img, 318, 130, 12, 4, 1, kit::Rgba::hex(0x404448));
        kit::fill_round_rect(img, 382, 134, 12, 12, 3, kit::Rgba::hex(0xfff4c0));
        kit::fill_round_rect(img, 0, 150, 8, 20, 2, kit::Rgba::hex(0xd01818));
        kit::fill_round_rect(img, 352, 190, 46, 14, 4, kit::Rgba::hex(0x2a2c30));
        kit::fill_rect(img, 0, 200, 300, 8, kit::Rgba::hex(0x2a2c30));
        for (float x : {62.0f, 236.0f, 350.0f}) {
            kit::fill_circle_aa(img, x, 208, 28, kit::Rgba::hex(0x0c0c0e));
            Wheel(img, x, 210, 24);
        }
    } else {
        // A box lorry: ribbed trailer on a dark chassis, a blue cab in front.
        const kit::Rgba box = kit::Rgba::hex(0xc8ccd0), paint = kit::Rgba::hex(0x2c5a9a);
        kit::Image body(400, 240);
        kit::fill_round_rect(body, 0, 36, 282, 156, 4, box);
        BodyLight(body, 36, 200);
        kit::blit(img, body, 0, 0);
        for (int x = 8; x < 280; x += 14) {
            kit::vline(img, x, 40, 188, kit::Rgba::hex(0xe8ecf0));
            kit::vline(img, x + 1, 40, 188, kit::Rgba::hex(0x8a9096));
        }
        kit::fill_rect(img, 0, 36, 282, 6, kit::Rgba::hex(0x9aa0a6));
        kit::fill_rect(img, 20, 110, 240, 26, kit::Rgba::hex(0xd89020));
        kit::hline(img, 20, 259, 110, kit::Rgba::hex(0xf8c050));
        kit::hline(img, 20, 259, 135, kit::Rgba::hex(0x905808));
        kit::Image cab(400, 240);
        std::vector<kit::Point> c = {{288, 200}, {288, 76},  {352, 76},
                                     {372, 110}, {394, 118}, {394, 200}};
        kit::fill_polygon_aa(cab, c, paint);
        BodyLight(cab, 76, 200);
        kit::blit(img, cab, 0, 0);
        Glass(img, {{300, 86}, {346, 86}, {362, 114}, {300, 114}});
        kit::vline(img, 330, 86, 196, kit::shade(paint, -0.5f));
        kit::fill_round_rect(img, 318, 124, 10, 4, 1, kit::Rgba::hex(0xdfe4e8));
        kit::fill_rect(img, 294, 60, 6, 40, kit::Rgba::hex(0x505458));             // exhaust stack
        kit::fill_round_rect(img, 378, 150, 16, 26, 3, kit::Rgba::hex(0x30343a));  // grille
        for (int y = 154; y < 174; y += 4) kit::hline(img, 380, 391, y, kit::Rgba::hex(0x80868c));
        kit::fill_round_rect(img, 382, 128, 12, 12, 3, kit::Rgba::hex(0xfff4c0));
        kit::fill_rect(img, 0, 190, 394, 14, kit::Rgba::hex(0x24262a));
        kit::fill_round_rect(img, 0, 160, 8, 20, 2, kit::Rgba::hex(0xd01818));
        kit::fill_round_rect(img, 360, 190, 38, 14, 4, kit::Rgba::hex(0x2a2c30));
        for (float x : {48.0f, 108.0f, 240.0f, 350.0f}) {
            kit::fill_circle_aa(img, x, 208, 28, kit::Rgba::hex(0x0c0c0e));
            Wheel(img, x, 210, 24);
        }
    }
    kit::outline(img, kInk);
    return img;
}

// A wooden crate: a frame of planks round boarded sides, a brace, nails and a stencilled mark.
kit::Image Crate(int w, int h, kit::Rgba wood, bool iron) {
    kit::Image img(w, h);
    // boards with grain, each a little different
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int board = x / 8;
            const float grain = kit::fbm(float(x) * 0.9f, float(y) / 9.0f, 51 + uint32_t(board), 2);
            const float v = 0.82f + 0.14f * CellNoise(board, 0, 52) + 0.18f * (grain - 0.5f);
            img.at(x, y) = kit::scale_rgb(wood, (x % 8 == 7) ? 0.5f : v);
        }
    const kit::Rgba frame = kit::shade(wood, -0.15f);
    auto plank = [&](int x, int y, int pw, int ph) {
        kit::fill_rect(img, x, y, pw, ph, frame);
        kit::hline(img, x, x + pw - 1, y, kit::shade(frame, 0.35f));
        kit::vline(img, x, y, y + ph - 1, kit::shade(frame, 0.3f));
        kit::hline(img, x, x + pw - 1, y + ph - 1, kit::shade(frame, -0.45f));
        kit::vline(img, x + pw - 1, y, y + ph - 1, kit::shade(frame, -0.45f));
    };
    const int t = 6;
    kit::line_aa(img, float(t), float(h - t), float(w - t), float(t), 5.0f, frame);
    kit::line_aa(img, float(t) + 1, float(h - t) + 1, float(w - t) + 1, float(t) + 1, 1.0f,
                 kit::shade(frame, -0.5f));
    plank(0, 0, w, t);
    plank(0, h - t, w, t);
    plank(0, t, t, h - 2 * t);
    plank(w - t, t, t, h - 2 * t);
    plank(0, h / 2 - 3, w, 6);
    const kit::Rgba nail = iron ? kit::Rgba::hex(0xb8bcc0) : kit::Rgba::hex(0x707478);
    for (int x : {2, w - 4})
        for (int y : {2, h - 4, h / 2 - 1}) kit::fill_rect(img, x, y, 2, 2, nail);
    if (iron) {  // iron bands at the corners
        for (int y : {0, h - 8}) {
            kit::fill_rect(img, 0, y, 10, 8, kit::Rgba::hex(0x3a3e44));
            kit::fill_rect(img, w - 10, y, 10, 8, kit::Rgba::hex(0x3a3e44));
            kit::hline(img, 0, 9, y, kit::Rgba::hex(0x7a8088));
            kit::hline(img, w - 10, w - 1, y, kit::Rgba::hex(0x7a8088));
        }
    } else {  // a stencilled arrow: this side up
        const kit::Rgba ink = kit::Rgba(30, 20, 10, 150);
        kit::fill_rect(img, w / 2 - 2, 14, 4, 12, ink);
        std::vector<kit::Point> head = {
            {float(w) / 2 - 7, 16}, {float(w) / 2, 9}, {float(w) / 2 + 7, 16}};
        kit::fill_polygon_aa(img, head, ink);
    }
    kit::rect(img, 0, 0, w, h, kit::shade(wood, -0.8f));
    return img;
}

}  // namespace

void WriteScenery(Output& out) {
    out.Picture("General", "IMAGE_Background", "background", MenuBackground(), Format::Jpeg);
    out.Picture("General", "IMAGE_Level_Background", "level_background", LevelBackground(),
                Format::Jpeg);
    out.Picture("Level1", "IMAGE_floor", "floor", Floor(), Format::Gif);
    out.Picture("Level1", "IMAGE_wall01", "wall01", BrickStorey(), Format::Tga);
    out.Picture("Level1", "IMAGE_wall02", "wall02", RenderedStorey(), Format::Png);
    out.Picture("Level1", "IMAGE_car1", "car1", Car(kit::Rgba::hex(0xc83020), false),
                Format::JpegWithAlpha);
    out.Picture("Level1", "IMAGE_car2", "car2", Car(kit::Rgba::hex(0x2870c0), true),
                Format::JpegWithAlpha);
    out.Picture("Level1", "IMAGE_PFTruck", "pftruck", Truck(false), Format::JpegWithAlpha);
    out.Picture("Level1", "IMAGE_van", "van", Truck(true), Format::Png);
    out.Picture("Level1", "IMAGE_box", "box", Crate(48, 75, kit::Rgba::hex(0xb48448), false),
                Format::Gif);
    out.Picture("Level2", "IMAGE_wall03", "wall03", Pavement(), Format::Tga);
    out.Picture("Level3", "IMAGE_wall04", "wall04", Masonry(), Format::Tga);
    out.Picture("Level3", "IMAGE_box1", "box1", Crate(48, 70, kit::Rgba::hex(0x7a5a3c), true),
                Format::Gif);
}

}  // namespace varkon_gen
