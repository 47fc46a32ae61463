// Backgrounds, the street, building walls, vehicles and crates of the three levels.
#include <algorithm>
#include <cmath>

#include "Gen.h"

namespace varkon_gen {
namespace {

void Skyline(kit::Image& img, int base, int minH, int maxH, kit::Rgba c, uint64_t seed,
             bool lights) {
    kit::Rng rng(seed);
    for (int x = -10; x < img.width;) {
        const int w = rng.range(30, 70), h = rng.range(minH, maxH);
        kit::fill_rect(img, x, base - h, w, h, c);
        if (rng.chance(0.3)) kit::fill_rect(img, x + w / 2 - 2, base - h - 14, 3, 14, c);
        if (lights)
            for (int wy = base - h + 6; wy < base - 6; wy += 9)
                for (int wx = x + 4; wx < x + w - 5; wx += 8)
                    if (rng.chance(0.35))
                        kit::fill_rect(img, wx, wy, 3, 4, kit::Rgba(255, 220, 120, 255));
        x += w + rng.range(0, 6);
    }
}

kit::Image MenuBackground() {
    kit::Image img(640, 480);
    kit::dithered_gradient(
        img, 0, 0, 640, 480,
        kit::gradient_palette(kit::Rgba::hex(0x080818), kit::Rgba::hex(0x682040), 8));
    kit::fill_circle_aa(img, 500, 140, 70, kit::Rgba::hex(0xe04830));
    kit::fill_circle_aa(img, 500, 140, 62, kit::Rgba::hex(0xf07040));
    kit::Rng rng(5);
    for (int i = 0; i < 120; ++i)
        img.blend(rng.range(0, 639), rng.range(0, 260), kit::Rgba(255, 255, 255, 200));
    Skyline(img, 480, 80, 220, kit::Rgba::hex(0x281428), 11, false);
    Skyline(img, 480, 30, 150, kit::Rgba::hex(0x0c0810), 12, true);
    // a dark panel behind the menu lines
    kit::fill_round_rect(img, 170, 90, 300, 360, 12, kit::Rgba(0, 0, 0, 120));
    // the hero's silhouette on a rooftop
    kit::fill_rect(img, 520, 330, 90, 150, kit::Rgba::hex(0x050305));
    kit::fill_circle_aa(img, 565, 290, 9, kit::Rgba::hex(0x050305));
    kit::fill_round_rect(img, 555, 298, 20, 34, 4, kit::Rgba::hex(0x050305));
    kit::line_aa(img, 560, 330, 552, 330 - 0, 6, kit::Rgba::hex(0x050305));
    kit::line_aa(img, 572, 304, 600, 292, 4, kit::Rgba::hex(0x050305));
    kit::line_aa(img, 562, 300, 540, 292, 3, kit::Rgba::hex(0xa01820));
    return img;
}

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
    // long clouds lit from below
    kit::Rng rng(61);
    for (int i = 0; i < 9; ++i) {
        const float cy = float(rng.range(90, 280)), cx = float(rng.range(-40, 640));
        const float len = float(rng.range(80, 220));
        const float t = (cy - 90) / 190.0f;
        const kit::Rgba body = kit::mix(kit::Rgba::hex(0x40305a), kit::Rgba::hex(0x9a5068), t);
        kit::fill_ellipse_aa(img, cx, cy, len, 5 + 3 * t, body.with_alpha(200));
        kit::fill_ellipse_aa(img, cx + len * 0.1f, cy + 3, len * 0.8f, 2.5f,
                             kit::mix(kit::Rgba::hex(0xff9870), body, 0.3f).with_alpha(170));
    }
    // three rows of towers, paler with distance, and haze between them
    Towers(img, 400, 40, 120, 22, 48, kit::Rgba::hex(0xa87c98), kit::Rgba::hex(0xd8a0a0), 0.0f,
           71);
    kit::gradient(img, 0, 300, 640, 120, kit::Rgba(255, 170, 130, 0),
                  kit::Rgba(255, 170, 130, 110));
    Towers(img, 430, 50, 150, 28, 60, kit::Rgba::hex(0x5a4060), kit::Rgba::hex(0xffc880), 0.12f,
           72);
    kit::gradient(img, 0, 360, 640, 100, kit::Rgba(230, 130, 110, 0),
                  kit::Rgba(230, 130, 110, 90));
    Towers(img, 470, 40, 120, 36, 80, kit::Rgba::hex(0x241a2c), kit::Rgba::hex(0xffd890), 0.25f,
           73);
    return img;
}

kit::Image Floor() {
    kit::Image img(25, 14);
    kit::noise_fill(img, 0, 0, 25, 14, kit::ramp(kit::Rgba::hex(0x505058), 4), 6, 3);
    kit::fill_rect(img, 0, 0, 25, 3, kit::Rgba::hex(0xa0a0a0));
    kit::fill_rect(img, 0, 3, 25, 1, kit::Rgba::hex(0x303030));
    kit::fill_rect(img, 10, 8, 7, 2, kit::Rgba::hex(0xd8c040));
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
// a sky reflection, and a sill throwing its shadow down. `blind` (0..1) draws a blind that far down.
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
                c = kit::mix(c, kit::Rgba::hex(0x8aa0b8), 0.35f);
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

kit::Image Ground(int w, int h, uint64_t seed, bool stone) {
    kit::Image img(w, h);
    // Light and calm: the level tints it with its own colour.
    const kit::Palette tones =
        stone ? kit::gradient_palette(kit::Rgba::hex(0xa8a8a8), kit::Rgba::hex(0xe0e0e0), 4)
              : kit::gradient_palette(kit::Rgba::hex(0x988e7c), kit::Rgba::hex(0xd8d0c0), 4);
    kit::noise_fill(img, 0, 0, w, h, tones, stone ? 20.0f : 12.0f, uint32_t(seed));
    kit::fill_rect(img, 0, 0, w, 6, kit::Rgba::hex(stone ? 0xe8e8e8 : 0xf0f0e0));
    if (stone) {
        for (int y = 6; y < h; y += 24) kit::hline(img, 0, w - 1, y, kit::Rgba::hex(0x808080));
        for (int y = 6, k = 0; y < h; y += 24, ++k)
            kit::vline(img, (k % 2) * w / 2 + w / 4, y, y + 23, kit::Rgba::hex(0x808080));
    }
    return img;
}

kit::Image Car(kit::Rgba body, bool estate) {
    kit::Image img(200, 150);
    const float top = 70;
    kit::fill_round_rect(img, 6, top + 18, 188, 42, 10, body);
    std::vector<kit::Point> cab = {{40, top + 20},
                                   {62, top - 10},
                                   {estate ? 175.0f : 140.0f, top - 10},
                                   {estate ? 180.0f : 165.0f, top + 20}};
    kit::fill_polygon_aa(img, cab, body);
    std::vector<kit::Point> glass = {
        {52, top + 16}, {68, top - 4}, {108, top - 4}, {108, top + 16}};
    kit::fill_polygon_aa(img, glass, kit::Rgba::hex(0x90b8d0));
    std::vector<kit::Point> glass2 = {{114, top + 16},
                                      {114, top - 4},
                                      {estate ? 168.0f : 136.0f, top - 4},
                                      {estate ? 172.0f : 156.0f, top + 16}};
    kit::fill_polygon_aa(img, glass2, kit::Rgba::hex(0x90b8d0));
    kit::fill_rect(img, 186, int(top) + 26, 8, 8, kit::Rgba::hex(0xfff0a0));
    kit::fill_rect(img, 6, int(top) + 26, 6, 8, kit::Rgba::hex(0xd02020));
    for (float x : {48.0f, 152.0f}) {
        kit::fill_circle_aa(img, x, top + 60, 17, kit::Rgba::hex(0x181818));
        kit::fill_circle_aa(img, x, top + 60, 7, kit::Rgba::hex(0xa0a0a8));
    }
    kit::shade_volume(img, -0.5f, -0.9f, 0.25f);
    kit::outline(img, kInk);
    return img;
}

kit::Image Truck(bool van) {
    kit::Image img(400, 240);
    const kit::Rgba body = van ? kit::Rgba::hex(0xe8e4d8) : kit::Rgba::hex(0x386090);
    if (van) {
        kit::fill_round_rect(img, 0, 20, 300, 190, 10, body);
        kit::fill_rect(img, 20, 60, 250, 30, kit::Rgba::hex(0xc02828));
        kit::fill_round_rect(img, 300, 90, 90, 120, 12, body);
        kit::fill_rect(img, 320, 100, 50, 40, kit::Rgba::hex(0x90b8d0));
    } else {
        kit::fill_round_rect(img, 0, 40, 280, 150, 6, kit::Rgba::hex(0xb0b0b0));
        for (int x = 10; x < 280; x += 30) kit::vline(img, x, 46, 184, kit::Rgba::hex(0x8a8a8a));
        kit::fill_round_rect(img, 286, 80, 106, 110, 14, body);
        kit::fill_rect(img, 320, 92, 60, 40, kit::Rgba::hex(0x90b8d0));
    }
    kit::fill_rect(img, 0, 190, 392, 16, kit::Rgba::hex(0x303030));
    for (float x : van ? std::vector<float>{60, 240, 350} : std::vector<float>{50, 110, 240, 350}) {
        kit::fill_circle_aa(img, x, 210, 26, kit::Rgba::hex(0x181818));
        kit::fill_circle_aa(img, x, 210, 10, kit::Rgba::hex(0xa0a0a8));
    }
    kit::shade_volume(img, -0.5f, -0.9f, 0.2f);
    kit::outline(img, kInk);
    return img;
}

kit::Image Crate(int w, int h, kit::Rgba wood) {
    kit::Image img(w, h);
    kit::fill_rect(img, 0, 0, w, h, wood);
    for (int y = 0; y < h; y += 8) kit::hline(img, 0, w - 1, y, kit::shade(wood, -0.3f));
    kit::rect(img, 0, 0, w, h, kit::shade(wood, -0.6f));
    kit::rect(img, 3, 3, w - 6, h - 6, kit::shade(wood, -0.5f));
    kit::line_aa(img, 4, 4, float(w) - 4, float(h) - 4, 4, kit::shade(wood, -0.2f));
    kit::line_aa(img, float(w) - 4, 4, 4, float(h) - 4, 4, kit::shade(wood, -0.2f));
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
    out.Picture("Level1", "IMAGE_box", "box", Crate(48, 75, kit::Rgba::hex(0xb08040)), Format::Gif);
    out.Picture("Level2", "IMAGE_wall03", "wall03", Ground(80, 100, 41, false), Format::Tga);
    out.Picture("Level3", "IMAGE_wall04", "wall04", Ground(100, 100, 42, true), Format::Tga);
    out.Picture("Level3", "IMAGE_box1", "box1", Crate(48, 70, kit::Rgba::hex(0x8a6a48)),
                Format::Gif);
}

}  // namespace varkon_gen
