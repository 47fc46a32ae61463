// The ten block tiles: each kind of block has its own colour and pattern, readable at a glance.
#include <cmath>

#include "Gen.h"

namespace mirefall_gen {
namespace {

using kit::Image;
using kit::Rgba;

constexpr int N = 128;

float Noise(int x, int y, uint32_t seed, float cell, int oct = 4) {
    return kit::fbm(x / cell, y / cell, seed, oct, int(N / cell));
}

// Stone with noise, optional dark cracks.
Image Stone(Rgba dark, Rgba light, uint32_t seed, float cell) {
    return Paint(N, N, [&](int x, int y) {
        const float n = Noise(x, y, seed, cell);
        const float fine = kit::value_noise(x / 3.0f, y / 3.0f, seed + 7, N / 3);
        return Lerp(dark, light, n * 0.85f + fine * 0.25f);
    });
}

void Grout(Image& img, int cells, int width, Rgba c) {
    const int step = N / cells;
    for (int i = 0; i <= cells; ++i) {
        kit::fill_rect(img, i * step - width / 2, 0, width, N, c);
        kit::fill_rect(img, 0, i * step - width / 2, N, width, c);
    }
}

float Rf(kit::Rng& rng, float lo, float hi) {
    return float(rng.real(lo, hi));
}

// A lawn seen from above: a shaded sward under a few hundred blades, the lighter ones on top,
// and a scatter of clover flowers.
Image Grass() {
    Image img = Paint(N, N, [](int x, int y) {
        const float n = Noise(x, y, 11, 32);
        const float fine = kit::value_noise(x / 2.5f, y / 2.5f, 12, 0);
        return Lerp(Rgba::hex(0x1c3812), Rgba::hex(0x3e7024), n * 0.8f + fine * 0.3f);
    });
    kit::Rng rng(13);
    const Rgba greens[] = {Rgba::hex(0x2f5a1c), Rgba::hex(0x3f7426), Rgba::hex(0x4f8a2e),
                           Rgba::hex(0x63a03a), Rgba::hex(0x7cb848), Rgba::hex(0x9ccc5c)};
    for (int layer = 0; layer < 6; ++layer)
        for (int i = 0; i < 260; ++i) {
            const float x = Rf(rng, -4, N + 4), y = Rf(rng, -4, N + 4);
            // Blades lean mostly one way, as a lawn does where the wind combs it.
            const float a = -1.9f + Rf(rng, -0.8f, 0.8f);
            const float len = Rf(rng, 4, 10);
            const float tx = x + len * std::cos(a), ty = y + len * std::sin(a);
            const Rgba c = kit::scale_rgb(greens[layer], Rf(rng, 0.85f, 1.12f));
            kit::line_aa(img, x, y, tx, ty, layer < 2 ? 1.6f : 1.2f, c);
            if (layer >= 3) {  // the sunlit tip
                const float mx = x + (tx - x) * 0.6f, my = y + (ty - y) * 0.6f;
                kit::line_aa(img, mx, my, tx, ty, 0.9f, kit::shade(c, 0.25f));
            }
        }
    for (int i = 0; i < 7; ++i) {
        const float x = Rf(rng, 12, N - 12), y = Rf(rng, 12, N - 12);
        for (int k = 0; k < 5; ++k) {
            const float a = float(k) * 1.2566f;
            kit::fill_circle_aa(img, x + 1.6f * std::cos(a), y + 1.6f * std::sin(a), 1.1f,
                                Rgba::hex(0xeeeedc));
        }
        kit::fill_circle_aa(img, x, y, 0.9f, Rgba::hex(0xe8c040));
    }
    Bevel(img, 6, 0.35f);
    return img;
}

// Bare earth: clods of darker and drier soil, fine grit and small pebbles with their shadows.
Image Earth() {
    Image img = Paint(N, N, [](int x, int y) {
        const float n = Noise(x, y, 21, 40);
        const float clod = Noise(x, y, 22, 12, 3);
        const float grit = kit::value_noise(float(x), float(y), 23, 0);
        Rgba c = Lerp(Rgba::hex(0x3e2614), Rgba::hex(0x7a5432), n);
        if (clod > 0.62f) c = Lerp(c, Rgba::hex(0x94704a), (clod - 0.62f) * 3.0f);  // dry tops
        if (clod < 0.3f) c = Lerp(c, Rgba::hex(0x2a180a), (0.3f - clod) * 2.5f);    // hollows
        return kit::scale_rgb(c, 0.88f + grit * 0.24f);
    });
    kit::Rng rng(24);
    // Crumbs of soil, dark and light, then a few pebbles: irregular, dull, half sunk.
    for (int i = 0; i < 420; ++i) {
        const float x = Rf(rng, 2, N - 2), y = Rf(rng, 2, N - 2), r = Rf(rng, 0.5f, 1.3f);
        kit::fill_circle_aa(img, x, y, r, i % 2 ? Rgba(30, 16, 6, 150) : Rgba(170, 130, 90, 110));
    }
    for (int i = 0; i < 16; ++i) {
        const float x = Rf(rng, 8, N - 8), y = Rf(rng, 8, N - 8), r = Rf(rng, 1.8f, 4.2f);
        std::vector<kit::Point> shape, shadow;
        for (int k = 0; k < 7; ++k) {
            const float a = float(k) * 0.8976f, rr = r * Rf(rng, 0.7f, 1.1f);
            shape.push_back({x + rr * std::cos(a), y + rr * 0.8f * std::sin(a)});
            shadow.push_back({x + 1.2f + rr * std::cos(a), y + 1.4f + rr * 0.8f * std::sin(a)});
        }
        const Rgba stone = Lerp(Rgba::hex(0x4e4238), Rgba::hex(0x857562), Rf(rng, 0, 1));
        kit::fill_polygon_aa(img, shadow, Rgba(20, 10, 4, 140));
        kit::fill_polygon_aa(img, shape, stone);
        kit::fill_ellipse_aa(img, x - r * 0.25f, y - r * 0.3f, r * 0.45f, r * 0.3f,
                             kit::shade(stone, 0.12f));
    }
    Bevel(img, 6, 0.35f);
    return img;
}

Image Sandstone() {
    Image img = Stone(Rgba::hex(0xa8794a), Rgba::hex(0xe0c08a), 31, 24);
    // Courses of cut stone with a running bond.
    const Rgba mortar = Rgba::hex(0x6a4a2c);
    for (int row = 0; row < 4; ++row) {
        const int y = row * 32;
        kit::fill_rect(img, 0, y, N, 3, mortar);
        const int off = (row % 2) * 32;
        for (int x = off; x < N; x += 64) kit::fill_rect(img, x, y, 3, 32, mortar);
    }
    Bevel(img, 8, 0.4f);
    return img;
}

Image Bricks() {
    Image img = Stone(Rgba::hex(0x3a3a44), Rgba::hex(0x6a6a78), 41, 16);
    const Rgba mortar = Rgba::hex(0x1c1c22);
    for (int row = 0; row < 8; ++row) {
        const int y = row * 16;
        kit::fill_rect(img, 0, y, N, 2, mortar);
        const int off = (row % 2) * 16;
        for (int x = off; x < N; x += 32) kit::fill_rect(img, x, y, 2, 16, mortar);
        // Each brick a little lighter on its top edge.
        kit::fill_rect(img, 0, y + 2, N, 1, Rgba(255, 255, 255, 30));
    }
    Bevel(img, 5, 0.45f);
    return img;
}

Image Crate() {
    Image img = Paint(N, N, [](int x, int y) {
        const float grain = kit::fbm(x / 40.0f, y / 4.0f, 51, 4, 0);
        const int plank = x / 32;
        const Rgba base = plank % 2 ? Rgba::hex(0x9a6a34) : Rgba::hex(0xae7c40);
        return kit::scale_rgb(base, 0.75f + grain * 0.5f);
    });
    const Rgba dark = Rgba::hex(0x4a2e14);
    for (int i = 1; i < 4; ++i) kit::fill_rect(img, i * 32 - 1, 0, 2, N, dark);
    // Frame and cross brace.
    const Rgba frame = Rgba::hex(0x6a4420);
    kit::fill_rect(img, 0, 0, N, 14, frame);
    kit::fill_rect(img, 0, N - 14, N, 14, frame);
    kit::fill_rect(img, 0, 0, 14, N, frame);
    kit::fill_rect(img, N - 14, 0, 14, N, frame);
    kit::line_aa(img, 14, 14, N - 14, N - 14, 12, frame);
    kit::line_aa(img, N - 14, 14, 14, N - 14, 12, frame);
    // Nails.
    for (int cx : {7, N - 7})
        for (int cy : {7, N - 7})
            kit::fill_circle_aa(img, float(cx), float(cy), 3, Rgba::hex(0xc8c8c0));
    Bevel(img, 4, 0.45f);
    return img;
}

Image Slate() {
    Image img = Paint(N, N, [](int x, int y) {
        const int tile = (x / 64) + 2 * (y / 64);
        const float n = kit::fbm(x / 20.0f, y / 20.0f, 61 + uint32_t(tile), 4, 0);
        const Rgba a = tile % 3 == 0 ? Rgba::hex(0x445a78) : Rgba::hex(0x3c5070);
        return Lerp(kit::scale_rgb(a, 0.7f), kit::scale_rgb(a, 1.35f), n);
    });
    Grout(img, 2, 4, Rgba::hex(0x1a2230));
    Bevel(img, 5, 0.3f);
    return img;
}

// A weathered standing-stone block cut with runes: each stroke a chiselled groove, dark in
// its depth with a lit lower edge, and moss in the hollows of the stone.
Image RuneStone() {
    Image img = Paint(N, N, [](int x, int y) {
        const float n = Noise(x, y, 71, 28);
        const float fine = kit::value_noise(x / 2.0f, y / 2.0f, 72, 0);
        const Rgba rock = Lerp(Rgba::hex(0x4c5250), Rgba::hex(0x8e948c), n * 0.8f + fine * 0.3f);
        const float moss = Noise(x, y, 73, 20);
        return moss > 0.6f ? Lerp(rock, Rgba::hex(0x3e5a24), (moss - 0.6f) * 3.0f) : rock;
    });
    // Three runes, stroke by stroke (the stave and its branches), in a 24 x 40 cell each.
    struct Stroke {
        float x0, y0, x1, y1;
    };
    const std::vector<Stroke> runes[3] = {
        {{0, 0, 0, 40}, {0, 6, 16, 0}, {0, 16, 16, 10}},                 // two branches up
        {{0, 0, 0, 40}, {16, 0, 16, 40}, {0, 0, 16, 14}},                // a gate with its bar
        {{8, 0, 8, 40}, {8, 12, 0, 4}, {8, 12, 16, 4}, {8, 28, 0, 36}},  // a tree
    };
    const float ox[3] = {22, 56, 88}, oy = 44;
    for (int r = 0; r < 3; ++r)
        for (const Stroke& st : runes[r]) {
            const float x0 = ox[r] + st.x0, y0 = oy + st.y0, x1 = ox[r] + st.x1, y1 = oy + st.y1;
            kit::line_aa(img, x0 + 1, y0 + 1.3f, x1 + 1, y1 + 1.3f, 3.6f, Rgba::hex(0xb8beb0));
            kit::line_aa(img, x0, y0, x1, y1, 3.6f, Rgba::hex(0x1a1e1c));
            kit::line_aa(img, x0 - 0.4f, y0 - 0.4f, x1 - 0.4f, y1 - 0.4f, 1.4f,
                         Rgba::hex(0x0c0e0c));
        }
    // A chipped border line cut round the face.
    kit::Rng rng(74);
    for (int side = 0; side < 4; ++side)
        for (float t = 14; t < N - 14; t += Rf(rng, 5, 9)) {
            const float e = 12 + Rf(rng, -0.6f, 0.6f);
            const float a = t, b = t + Rf(rng, 3, 5);
            if (side == 0) kit::line_aa(img, a, e, b, e, 1.6f, Rgba::hex(0x2a2e2c));
            if (side == 1) kit::line_aa(img, a, N - e, b, N - e, 1.6f, Rgba::hex(0x2a2e2c));
            if (side == 2) kit::line_aa(img, e, a, e, b, 1.6f, Rgba::hex(0x2a2e2c));
            if (side == 3) kit::line_aa(img, N - e, a, N - e, b, 1.6f, Rgba::hex(0x2a2e2c));
        }
    Bevel(img, 7, 0.4f);
    return img;
}

Image Gold() {
    Image img = Paint(N, N, [](int x, int y) {
        const float n = kit::fbm(x / 16.0f, y / 16.0f, 81, 3, 8);
        const float d = std::fabs(x - 64.0f) + std::fabs(y - 64.0f);
        const float ring = 0.5f + 0.5f * std::cos(d / 6.0f);
        return Lerp(Rgba::hex(0x8a5a10), Rgba::hex(0xffd860), 0.35f + 0.35f * n + 0.3f * ring);
    });
    const kit::Point diamond[4] = {{64, 16}, {112, 64}, {64, 112}, {16, 64}};
    kit::polygon_aa(img, {diamond, diamond + 4}, 4, Rgba::hex(0x5a3808));
    kit::fill_circle_aa(img, 64, 64, 14, Rgba::hex(0xc82020));
    kit::fill_circle_aa(img, 60, 60, 5, Rgba(255, 200, 200, 200));
    Bevel(img, 7, 0.5f);
    return img;
}

Image StartTile() {
    Image img = Stone(Rgba::hex(0x101828), Rgba::hex(0x243448), 91, 24);
    // A glowing ring and star: where the figure comes back to.
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float d = std::hypot(x - 63.5f, y - 63.5f);
            const float glow = std::exp(-std::pow((d - 44.0f) / 7.0f, 2.0f));
            img.at(x, y) = Lerp(img.at(x, y), Rgba::hex(0x60f0ff), glow);
        }
    std::vector<kit::Point> star;
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
        const float r = i % 2 ? 13.0f : 32.0f;
        star.push_back({63.5f + r * std::cos(a), 63.5f + r * std::sin(a)});
    }
    kit::fill_polygon_aa(img, star, Rgba::hex(0xc8fcff));
    kit::polygon_aa(img, star, 2, Rgba::hex(0x2090c0));
    Bevel(img, 5, 0.4f);
    return img;
}

Image Crystal() {
    Image img = Paint(N, N, [](int x, int y) {
        const float facet = std::fabs(std::sin((x + y) / 18.0f)) * 0.5f +
                            std::fabs(std::sin((x - y) / 23.0f)) * 0.5f;
        return Lerp(Rgba::hex(0x3a1060), Rgba::hex(0xc080ff), facet);
    });
    Bevel(img, 6, 0.5f);
    return img;
}

}  // namespace

void Bevel(Image& img, int width, float strength) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int dl = x, dt = y, dr = img.width - 1 - x, db = img.height - 1 - y;
            const int m = std::min(std::min(dl, dt), std::min(dr, db));
            if (m >= width) continue;
            const float f = strength * (1.0f - float(m) / float(width));
            const bool light = (dl == m || dt == m) && !(dr == m || db == m);
            img.at(x, y) = kit::shade(img.at(x, y), light ? f : -f);
        }
}

void WriteTiles(const std::string& gfx) {
    const Image tiles[10] = {
        Grass(),      // ground, even cells
        Earth(),      // ground, odd cells
        Sandstone(),  // corner plinths
        Bricks(),     // edge wall
        Crate(),      // scattered blocks
        Slate(),      // inner floor, island, landing strip
        RuneStone(),  // a spare kind: the level recipe places no block of value 7
        Gold(),       // the block on the island
        StartTile(),  // where the figure starts and comes back
        Crystal(),
    };
    for (int i = 0; i < 10; ++i)
        kit::write_file(gfx + "/00" + std::to_string(i) + ".jpg", kit::encode_jpeg(tiles[i], 90));
}

}  // namespace mirefall_gen
