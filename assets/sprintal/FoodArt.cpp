// Cell pictures: a red fly agaric and a carrot on white, a stone wall and a dark cave background.
#include "FoodArt.h"

#include <kit/draw.h>

#include "BoArt.h"

namespace sprintal_art {
namespace {

const kit::Rgba kFoodOutline = kit::Rgba::hex(0x2a1a14);

kit::Image Mushroom() {
    kit::Image img(25, 25);
    // Cap: a red dome, lit from the upper left, with its darker underside.
    kit::fill_ellipse(img, 12, 11, 11, 9, kit::Rgba::hex(0xd42a1c));
    for (int y = 12; y < 25; ++y)
        for (int x = 0; x < 25; ++x) img.at(x, y) = kit::kTransparent;  // flat underside
    kit::fill_ellipse(img, 12, 11, 10, 2, kit::Rgba::hex(0xa8180e));
    // Stem with a skirt.
    kit::fill_rect(img, 9, 13, 7, 10, kit::Rgba::hex(0xefe6d0));
    kit::fill_rect(img, 14, 13, 2, 10, kit::Rgba::hex(0xcfc2a4));
    kit::fill_ellipse(img, 12, 22, 5, 1, kit::Rgba::hex(0xd8ccb0));
    kit::fill_rect(img, 8, 15, 9, 2, kit::Rgba::hex(0xe0d6bc));
    kit::shade_volume(img, -1.0f, -1.0f, 0.4f);
    // Spots.
    const int spots[][3] = {{7, 5, 2}, {14, 3, 1}, {17, 7, 2}, {11, 8, 1}, {4, 9, 1}, {20, 10, 1}};
    for (const auto& s : spots) kit::fill_circle(img, s[0], s[1], s[2], kit::Rgba::hex(0xf6f2ea));
    img.set(13, 4, kit::Rgba::hex(0xffd8c8));
    kit::outline(img, kFoodOutline, false);
    return img;
}

kit::Image Carrot() {
    kit::Image img(25, 25);
    // Leaves.
    const kit::Rgba leaf = kit::Rgba::hex(0x3c9a2c), leafDark = kit::Rgba::hex(0x24681c);
    kit::fill_polygon(img, {{15, 8}, {17, 0}, {19, 1}, {18, 8}}, leaf);
    kit::fill_polygon(img, {{16, 9}, {22, 2}, {24, 4}, {18, 10}}, leafDark);
    kit::fill_polygon(img, {{14, 9}, {11, 1}, {13, 0}, {17, 8}}, leafDark);
    // Root: a tapered orange body pointing down-left.
    kit::fill_polygon(img, {{12, 7}, {20, 12}, {5, 23}, {3, 22}}, kit::Rgba::hex(0xf07818));
    kit::fill_ellipse(img, 16, 10, 4, 3, kit::Rgba::hex(0xf07818));
    kit::shade_volume(img, -1.0f, -1.0f, 0.4f);
    // Rings across the root.
    const kit::Rgba ring = kit::Rgba::hex(0xb85410);
    kit::line(img, 13, 10, 15, 12, ring);
    kit::line(img, 10, 14, 12, 16, ring);
    kit::line(img, 7, 18, 9, 19, ring);
    kit::line(img, 15, 15, 16, 14, ring);
    img.set(15, 9, kit::Rgba::hex(0xffc080));
    img.set(14, 10, kit::Rgba::hex(0xffb070));
    kit::outline(img, kFoodOutline, false);
    return img;
}

kit::Image Wall() {
    kit::Image img(25, 25, kit::Rgba::hex(0x3a2c24));  // mortar
    const kit::Palette stone = kit::ramp(kit::Rgba::hex(0x8a6a50), 6);
    // Two courses of bricks, the lower one offset by half a brick; the tile repeats seamlessly.
    struct Brick {
        int x, y, w, h;
    };
    const Brick bricks[] = {{-12, 0, 24, 12}, {13, 0, 24, 12}, {0, 13, 24, 12}, {25, 13, 24, 12}};
    for (const Brick& b : bricks) {
        for (int y = b.y; y < b.y + b.h - 1; ++y)
            for (int x = b.x; x < b.x + b.w - 1; ++x) {
                const int px = ((x % 25) + 25) % 25;
                if (y < 0 || y >= 25) continue;
                const float n = kit::fbm(float(px) / 6.0f, float(y) / 6.0f, 1234, 3);
                int level = 1 + int(n * 3.0f);
                if (y == b.y) level = 5;                                  // lit top edge
                if (x == b.x) level = std::min(level + 1, 5);             // lit left edge
                if (y == b.y + b.h - 2 || x == b.x + b.w - 2) level = 0;  // shadowed edges
                img.at(px, y) = stone[size_t(level)];
            }
    }
    return img;
}

kit::Image Empty() {
    // The cave behind everything, one 25-pixel cell repeated across the whole screen: only a
    // fine grain of two close blues, with nothing large enough to be seen again every cell.
    kit::Image img(25, 25);
    const kit::Rgba deep = kit::Rgba::hex(0x141a34), near = kit::Rgba::hex(0x181f3c);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const float n = kit::value_noise(float(x) / 2.5f, float(y) / 2.5f, 77, 10);
            img.at(x, y) = kit::mix(deep, near, n > 0.5f ? 0.75f : 0.25f);
        }
    return img;
}

}  // namespace

kit::Image FoodPicture(int n) {
    switch (n) {
        case 1:
            return OnWhite(Mushroom());
        case 2:
            return OnWhite(Carrot());
        case 3:
            return OnWhite(Wall());
        default:
            return OnWhite(Empty());
    }
}

}  // namespace sprintal_art
