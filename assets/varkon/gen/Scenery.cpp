// Backgrounds, the street, building walls, vehicles and crates of the three levels.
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

kit::Image LevelBackground() {
    kit::Image img(640, 480);
    kit::dithered_gradient(
        img, 0, 0, 640, 480,
        kit::gradient_palette(kit::Rgba::hex(0x304878), kit::Rgba::hex(0xd89060), 8));
    kit::fill_circle_aa(img, 120, 330, 40, kit::Rgba(255, 230, 170, 200));
    // distant hills
    std::vector<kit::Point> hills;
    hills.push_back({0, 480});
    for (int x = 0; x <= 640; x += 20)
        hills.push_back(
            {float(x), 330 + 40 * std::sin(float(x) * 0.012f) + 18 * std::sin(float(x) * 0.05f)});
    hills.push_back({640, 480});
    kit::fill_polygon_aa(img, hills, kit::Rgba::hex(0x506070));
    Skyline(img, 480, 40, 140, kit::Rgba::hex(0x3a4458), 21, false);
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

// A light facade tile (tinted by the level) with windows.
kit::Image Facade(int w, int h, int cols, int rows, uint64_t seed) {
    kit::Image img(w, h);
    kit::noise_fill(img, 0, 0, w, h, kit::ramp(kit::Rgba::hex(0xd8d8d8), 4), 10, uint32_t(seed));
    kit::fill_rect(img, 0, 0, w, 2, kit::Rgba::hex(0xf0f0f0));
    kit::fill_rect(img, 0, h - 2, w, 2, kit::Rgba::hex(0x909090));
    kit::Rng rng(seed);
    const int ww = w / cols - 8, wh = h / rows - 10;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x = c * (w / cols) + 4, y = r * (h / rows) + 5;
            kit::fill_rect(img, x, y, ww, wh, kit::Rgba::hex(0x383838));
            kit::fill_rect(img, x + 1, y + 1, ww - 2, wh - 2,
                           rng.chance(0.3) ? kit::Rgba::hex(0xfff0b0) : kit::Rgba::hex(0x707888));
            kit::vline(img, x + ww / 2, y, y + wh - 1, kit::Rgba::hex(0x383838));
        }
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
    out.Picture("Level1", "IMAGE_wall01", "wall01", Facade(100, 100, 2, 2, 31), Format::Tga);
    out.Picture("Level1", "IMAGE_wall02", "wall02", Facade(80, 79, 2, 2, 32), Format::Png);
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
