// Cell pictures: a red fly agaric and a carrot on white, a stone wall and the burrow's back wall.
#include "FoodArt.h"

#include <kit/draw.h>

#include <cmath>
#include <iterator>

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
    // The burrow's back wall behind everything: dim blue cobbles packed in dark earth, lit a
    // little from the upper left. The stones wrap around the cell's edges, so cells join into
    // one wall without a seam, and they are irregular, so the wall does not read as bricks.
    constexpr int N = 25;
    const float pts[][2] = {{4.5f, 5.0f},   {16.0f, 3.5f}, {10.5f, 13.5f},
                            {22.0f, 14.0f}, {3.0f, 20.5f}, {15.5f, 22.5f}};
    const kit::Rgba gap = kit::Rgba::hex(0x0b0e22);
    const kit::Rgba tone[] = {kit::Rgba::hex(0x182046), kit::Rgba::hex(0x1c2550),
                              kit::Rgba::hex(0x161d40), kit::Rgba::hex(0x1e284e),
                              kit::Rgba::hex(0x19214a), kit::Rgba::hex(0x1b2348)};
    kit::Image img(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            float d1 = 1e9f, d2 = 1e9f, cx = 0, cy = 0;
            int id = 0;
            for (int i = 0; i < int(std::size(pts)); ++i)
                for (int oy = -N; oy <= N; oy += N)
                    for (int ox = -N; ox <= N; ox += N) {
                        const float px = pts[i][0] + float(ox), py = pts[i][1] + float(oy);
                        const float d = std::hypot(fx - px, fy - py);
                        if (d < d1) {
                            d2 = d1;
                            d1 = d;
                            id = i;
                            cx = px;
                            cy = py;
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
            const float edge = d2 - d1;  // distance to the gap between two stones, doubled
            if (edge < 1.6f) {
                img.at(x, y) = gap;
                continue;
            }
            const float g = kit::value_noise(fx / 2.5f, fy / 2.5f, 313, 10);
            kit::Rgba c = kit::scale_rgb(tone[id], 0.92f + 0.16f * g);
            // Lit toward the upper left of each stone, darker toward the lower right.
            const float lx = (cx - fx) + (cy - fy);
            if (edge < 3.2f) c = kit::scale_rgb(c, lx > 0 ? 1.3f : 0.75f);
            img.at(x, y) = c;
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
