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

Image Ground(Rgba dark, Rgba light, uint32_t seed, Rgba speck) {
    Image img = Stone(dark, light, seed, 32);
    kit::Rng rng(seed);
    kit::speckle(img, 4, 4, N - 8, N - 8, speck, 160, rng);
    // A few hairline cracks.
    for (int i = 0; i < 3; ++i) {
        float x = float(rng.range(20, 108)), y = float(rng.range(20, 108));
        for (int k = 0; k < 5; ++k) {
            const float nx = x + float(rng.range(-14, 14)), ny = y + float(rng.range(-14, 14));
            kit::line_aa(img, x, y, nx, ny, 1.2f, kit::scale_rgb(dark, 0.55f));
            x = nx;
            y = ny;
        }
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

Image RuneStone() {
    Image img = Stone(Rgba::hex(0x1f4a48), Rgba::hex(0x3f7a70), 71, 28);
    kit::ellipse_aa(img, 64, 64, 40, 40, 4, Rgba::hex(0x8fe0c8));
    kit::line_aa(img, 64, 30, 64, 98, 4, Rgba::hex(0x8fe0c8));
    kit::line_aa(img, 36, 80, 92, 48, 4, Rgba::hex(0x8fe0c8));
    Bevel(img, 6, 0.35f);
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
        Ground(Rgba::hex(0x3e6a2c), Rgba::hex(0x7aa850), 11,
               Rgba::hex(0xb8d878)),  // ground, even cells
        Ground(Rgba::hex(0x5a3c22), Rgba::hex(0x9a7048), 21,
               Rgba::hex(0x3a2614)),  // ground, odd cells
        Sandstone(),                  // corner plinths
        Bricks(),                     // edge wall
        Crate(),                      // scattered blocks
        Slate(),                      // inner floor, island, landing strip
        RuneStone(),
        Gold(),       // the block on the island
        StartTile(),  // where the figure starts and comes back
        Crystal(),
    };
    for (int i = 0; i < 10; ++i)
        kit::write_file(gfx + "/00" + std::to_string(i) + ".jpg", kit::encode_jpeg(tiles[i], 90));
}

}  // namespace mirefall_gen
