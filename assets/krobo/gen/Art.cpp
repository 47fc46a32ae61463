// The pictures: tiles, the hero and the enemies, pick-ups, water, ground, sky decoration,
// menu parts and the logo.
#include "Art.h"

#include <cmath>
#include <tuple>

#include "kit/draw.h"
#include "kit/font.h"

namespace kgen {
namespace {

using kit::Image;
using kit::Rgba;

Image Grid(const std::vector<Image>& cels, int columns) {
    return kit::make_sheet(cels, kit::SheetLayout::Grid, columns, 0);
}

// Calm tileable noise in a narrow band of the base colour, with soft light at the top left.
Image Block(Rgba base, uint32_t seed, float cell = 8) {
    Image t(32, 32);
    kit::noise_fill(t, 0, 0, 32, 32,
                    kit::gradient_palette(kit::shade(base, -0.08f), kit::shade(base, 0.08f), 4),
                    cell * 2, seed, 2, true, true);
    return t;
}

// A dark rim on every side and a lit bevel inside, so a solid cell reads against the sky.
void Rim(Image& t, Rgba base) {
    kit::rect(t, 0, 0, 32, 32, kit::shade(base, -0.45f));
    kit::hline(t, 1, 30, 1, kit::shade(base, 0.2f));
    kit::vline(t, 1, 1, 30, kit::shade(base, 0.12f));
    kit::hline(t, 1, 30, 30, kit::shade(base, -0.2f));
    kit::vline(t, 30, 1, 30, kit::shade(base, -0.2f));
}

Image BrickTile(Rgba brick, Rgba mortar) {
    Image t(32, 32, mortar);
    for (int row = 0; row < 4; ++row) {
        const int off = row % 2 ? 8 : 0;
        for (int x = -8; x < 32; x += 16) {
            kit::fill_rect(t, x + off + 1, row * 8 + 1, 14, 6, brick);
            kit::hline(t, x + off + 1, x + off + 14, row * 8 + 1, kit::shade(brick, 0.3f));
        }
    }
    return t;
}

// Earth open to the air at the side: a dark rim with a lit or shaded strip inside.
void EarthSide(Image& t, int side) {
    if (side == 0) return;
    const int x = side < 0 ? 0 : 31, in = side < 0 ? 1 : 30;
    kit::vline(t, x, 0, 31, Rgba::hex(0x3a2412));
    kit::vline(t, in, 0, 31, side < 0 ? Rgba::hex(0xa87448) : Rgba::hex(0x6a4222));
}

// Earth: calm tileable noise (pebbles would repeat in a grid across a hill).
Image Earth(uint32_t seed, int side) {
    Image t = Block(Rgba::hex(0x8a5a32), seed);
    EarthSide(t, side);
    return t;
}

Image GrassTop(uint32_t seed, int side) {
    Image t = Block(Rgba::hex(0x8a5a32), seed);
    kit::Rng rng(seed);
    for (int x = 0; x < 32; ++x) {
        const int h = 7 + rng.range(0, 4);
        kit::vline(t, x, 0, h, Rgba::hex(x % 3 ? 0x4caf3a : 0x3c9a2c));
        t.set(x, h + 1, Rgba::hex(0x2a6a20));
        t.at(x, 0) = Rgba::hex(0x78d060);  // lit blade tips against the sky
    }
    EarthSide(t, side);
    if (side != 0) {  // the turf bends over the edge a little way
        const int x = side < 0 ? 0 : 29;
        kit::fill_rect(t, x, 0, 3, 14, Rgba::hex(0x3c9a2c));
        kit::vline(t, side < 0 ? 0 : 31, 0, 15, Rgba::hex(0x2a6a20));
    }
    return t;
}

Image Ladder(bool top) {
    Image t(32, 32);
    const Rgba wood = Rgba::hex(0xa8743c), dark = Rgba::hex(0x6e4a24);
    kit::fill_rect(t, 5, 0, 4, 32, wood);
    kit::fill_rect(t, 23, 0, 4, 32, wood);
    kit::vline(t, 8, 0, 31, dark);
    kit::vline(t, 26, 0, 31, dark);
    for (int y = 4; y < 32; y += 9) kit::fill_rect(t, 9, y, 14, 3, wood);
    if (top) kit::fill_rect(t, 3, 0, 26, 3, dark);
    return t;
}

Image Tiles() {
    std::vector<Image> t;
    t.push_back(GrassTop(1, 0));
    t.push_back(Earth(2, 0));
    Image stone = Block(Rgba::hex(0x8c8c94), 3, 10);
    Rim(stone, Rgba::hex(0x8c8c94));
    t.push_back(stone);
    t.push_back(BrickTile(Rgba::hex(0xb0503a), Rgba::hex(0x6a5a50)));
    Image wood(32, 32, Rgba::hex(0xb07a40));
    for (int y = 0; y < 32; y += 8) kit::hline(wood, 0, 31, y, Rgba::hex(0x704a20));
    kit::fill_rect(wood, 3, 3, 2, 2, Rgba::hex(0x503010));
    kit::fill_rect(wood, 27, 19, 2, 2, Rgba::hex(0x503010));
    t.push_back(wood);
    t.push_back(Ladder(false));
    t.push_back(GrassTop(7, -1));
    t.push_back(GrassTop(8, 1));
    Image dark = Block(Rgba::hex(0x54545c), 9, 10);
    Rim(dark, Rgba::hex(0x54545c));
    t.push_back(dark);
    Image moss = Block(Rgba::hex(0x8c8c94), 10, 10);
    Rim(moss, Rgba::hex(0x8c8c94));
    kit::Rng rng(10);
    kit::speckle(moss, 0, 0, 32, 32, Rgba::hex(0x4a8a3a), 60, rng);
    t.push_back(moss);
    t.push_back(Block(Rgba::hex(0xe0c880), 11, 6));
    Image crate(32, 32, Rgba::hex(0xc08a4a));
    kit::rect(crate, 0, 0, 32, 32, Rgba::hex(0x6e4a24));
    kit::rect(crate, 3, 3, 26, 26, Rgba::hex(0x6e4a24));
    kit::line(crate, 3, 3, 28, 28, Rgba::hex(0x6e4a24));
    kit::line(crate, 28, 3, 3, 28, Rgba::hex(0x6e4a24));
    t.push_back(crate);
    Image metal(32, 32, Rgba::hex(0x9aa4b0));
    kit::gradient(metal, 0, 0, 32, 32, Rgba::hex(0xc0c8d4), Rgba::hex(0x707884));
    for (int p : {4, 27})
        for (int q : {4, 27}) kit::fill_circle(metal, p, q, 2, Rgba::hex(0x50545c));
    t.push_back(metal);
    Image btop = BrickTile(Rgba::hex(0xb0503a), Rgba::hex(0x6a5a50));
    kit::fill_rect(btop, 0, 0, 32, 5, Rgba::hex(0xd0c0a0));
    t.push_back(btop);
    Image bridge(32, 32);
    kit::fill_rect(bridge, 0, 0, 32, 10, Rgba::hex(0xb07a40));
    for (int x = 0; x < 32; x += 8) kit::vline(bridge, x, 0, 9, Rgba::hex(0x704a20));
    kit::hline(bridge, 0, 31, 9, Rgba::hex(0x503010));
    t.push_back(bridge);
    t.push_back(Ladder(true));
    t.push_back(Earth(2, -1));  // the sides of hills
    t.push_back(Earth(2, 1));
    // Behind hollows under the ground (caves, pits, trenches): the dark of a hole in earth.
    Image hollow(32, 32);
    kit::noise_fill(hollow, 0, 0, 32, 32,
                    kit::gradient_palette(Rgba::hex(0x34241a), Rgba::hex(0x463222), 4), 16, 19, 2,
                    true, true);
    kit::fill_ellipse_aa(hollow, 9, 22, 6, 3.5f, Rgba::hex(0x2c1e14));  // stones in the far wall
    kit::fill_ellipse_aa(hollow, 24, 9, 5, 3, Rgba::hex(0x2c1e14));
    kit::fill_ellipse_aa(hollow, 23.5f, 8.5f, 4, 2, Rgba::hex(0x3e2c1e));
    kit::fill_ellipse_aa(hollow, 8.5f, 21.5f, 5, 2.5f, Rgba::hex(0x3e2c1e));
    t.push_back(hollow);
    // Tinted variants for variety: pale bricks, night stones, ...
    const uint32_t tints[5] = {0xa0ffa0, 0xffe080, 0x8080a0, 0xc0a0ff, 0x80e0e0};
    const int bases[5] = {3, 4, 8, 9, 12};
    for (int i = 0; i < 5; ++i) {
        Image v = t[size_t(bases[i])];
        kit::tint(v, Rgba::hex(tints[i]), 0.3f);
        t.push_back(v);
    }
    return Grid(t, 8);
}

// A person facing right in a 32 x 48 cell, light from the upper left: every part in a base
// colour with a lit and a shaded side, a dark outline round the whole.
struct Look {
    Rgba skin, coat, legs, boots;
    float coatLength;  // bottom of the coat, in pixels
    bool old;          // bald with a white fringe and beard, a little stooped
};

void Limb(Image& f, float x0, float y0, float x1, float y1, float width, Rgba c) {
    kit::line_aa(f, x0, y0, x1, y1, width, kit::shade(c, -0.25f));
    kit::line_aa(f, x0 - 0.6f, y0, x1 - 0.6f, y1, width - 1.6f, c);
}

Image Person(const Look& k, float phase, float armAngle, bool walking) {
    Image f(32, 48);
    const float s = walking ? std::sin(phase) : 0.0f;
    const float hip = 33, foot = 45;
    const float lean = k.old ? 1.5f : 0.0f;
    // The far leg first, darker; then the near one.
    Limb(f, 15, hip, 15 - s * 6, foot, 5, kit::shade(k.legs, -0.2f));
    kit::fill_round_rect(f, 13 - s * 6, foot - 1, 7, 3, 1, kit::shade(k.boots, -0.2f));
    Limb(f, 17, hip, 17 + s * 6, foot, 5, k.legs);
    kit::fill_round_rect(f, 15 + s * 6, foot - 1, 7, 3, 1, k.boots);
    // The body: coat with a lit left edge and a shaded right one.
    const float top = 19 + lean;
    kit::fill_round_rect(f, 10 + lean, top, 12, k.coatLength - top, 3, k.coat);
    kit::fill_rect(f, int(11 + lean), int(top + 2), 2, int(k.coatLength - top - 4),
                   kit::shade(k.coat, 0.25f));
    kit::fill_rect(f, int(19 + lean), int(top + 2), 2, int(k.coatLength - top - 3),
                   kit::shade(k.coat, -0.22f));
    if (!k.old)
        kit::hline(f, int(11 + lean), int(20 + lean), 31, kit::shade(k.legs, -0.4f));  // belt
    // The head.
    const float hx = 17 + lean * 1.5f, hy = 12 + lean;
    kit::fill_circle_aa(f, hx, hy, 6, k.skin);
    kit::fill_circle_aa(f, hx - 1.5f, hy - 1.5f, 3.5f, kit::shade(k.skin, 0.12f));
    kit::fill_rect(f, int(hx + 2), int(hy - 2), 2, 2, Rgba::hex(0x181010));     // eye
    kit::fill_rect(f, int(hx + 5), int(hy), 2, 2, kit::shade(k.skin, -0.12f));  // nose
    if (k.old) {
        kit::fill_ellipse_aa(f, hx - 4, hy + 1, 2.5f, 3.5f, Rgba::hex(0xe8e8e8));  // fringe
        kit::fill_ellipse_aa(f, hx + 3, hy + 6, 4, 3.5f, Rgba::hex(0xf0f0f0));     // beard
        kit::fill_ellipse_aa(f, hx + 3, hy + 7, 3, 2, Rgba::hex(0xc8c8c8));
    }
    // The near arm, its hand at the end.
    const float sx = 15 + lean, sy = top + 3;
    const float ex = sx + 10 * std::cos(armAngle), ey = sy + 10 * std::sin(armAngle);
    Limb(f, sx, sy, ex, ey, 4.5f, kit::shade(k.coat, -0.1f));
    kit::fill_circle_aa(f, ex, ey, 2, k.skin);
    return f;
}

Image Johnny() {
    const Look k{Rgba::hex(0xf0c090),
                 Rgba::hex(0x3070d0),
                 Rgba::hex(0x34466a),
                 Rgba::hex(0x4a2a18),
                 34,
                 false};
    std::vector<Image> cels;
    for (int i = 0; i < 8; ++i) {
        const float ph = float(i) / 8 * 6.2831853f;
        // The arm swings against the front leg; standing (pattern 2) it hangs straight down.
        const bool walking = i != 2;
        const float arm = 1.5708f - (walking ? std::sin(ph) * 0.6f : 0.0f);
        Image f = Person(k, ph, arm, walking);
        kit::fill_rect(f, 11, 8, 3, 6, Rgba::hex(0x6a3a1a));               // hair below the cap
        kit::fill_round_rect(f, 10, 3, 14, 6, 2, Rgba::hex(0xd03030));     // the cap
        kit::fill_rect(f, 20, 7, 7, 2, Rgba::hex(0x9a1c1c));               // its peak, ahead
        kit::hline(f, 12, 18, 4, Rgba::hex(0xf07070));                     // light on the cap
        kit::line_aa(f, 20, 15.5f, 22, 15.5f, 1.0f, Rgba::hex(0x904030));  // mouth
        kit::outline(f, Rgba(24, 16, 16, 255));
        cels.push_back(f);
    }
    return Grid(cels, 8);
}

Image OldMan(bool attack) {
    const Look k{Rgba::hex(0xe0b090),
                 Rgba::hex(0x7a5a3a),
                 Rgba::hex(0x4c4c54),
                 Rgba::hex(0x2a2020),
                 38,
                 true};
    std::vector<Image> cels;
    const int n = attack ? 4 : 6;
    for (int i = 0; i < n; ++i) {
        const float ph = float(i) / float(n) * 6.2831853f;
        const float arm = attack ? -1.2f + float(i) * 0.8f : 1.1f;
        Image f = Person(k, ph, arm, !attack);
        const Rgba stick = Rgba::hex(0x6a4012);
        const float hx = 16.5f + 10 * std::cos(arm), hy = 23.5f + 10 * std::sin(arm);  // the hand
        if (attack) {  // the walking stick comes down
            const float a = -1.4f + float(i) * 0.7f;
            kit::line_aa(f, hx, hy, hx + 14 * std::cos(a), hy + 14 * std::sin(a), 2.5f, stick);
        } else {
            kit::line_aa(f, hx + 1, hy - 3, hx + 4, 46, 2.2f, stick);
        }
        kit::fill_circle_aa(f, hx, hy, 2, k.skin);
        kit::outline(f, Rgba(24, 16, 16, 255));
        cels.push_back(f);
    }
    return Grid(cels, n);
}

// The rabbit with its gun, facing right: grey-white fur lit from the upper left, a shaded
// belly and far paws, pink ears, a red eye.
Image Rabbit() {
    std::vector<Image> cels;
    for (int i = 0; i < 6; ++i) {
        Image f(32, 40);
        const float hop = std::fabs(std::sin(float(i) / 6 * 3.14159f)) * 5;
        const Rgba fur = Rgba::hex(0xd8d0c8), dark = kit::shade(fur, -0.22f),
                   lit = kit::shade(fur, 0.15f), in = Rgba::hex(0xf0a0b0);
        kit::fill_ellipse_aa(f, 20, 38 - hop * 0.3f, 5, 2, dark);  // far hind paw
        kit::fill_ellipse_aa(f, 16, 30 - hop, 10, 8, fur);
        kit::fill_ellipse_aa(f, 18, 33 - hop, 7, 4, dark);  // the belly in shadow
        kit::fill_ellipse_aa(f, 13, 27 - hop, 5, 4, lit);
        kit::fill_circle_aa(f, 6.5f, 27 - hop, 3, kit::kWhite);  // tail
        kit::fill_ellipse_aa(f, 19, 7 - hop, 2.5f, 7, dark);     // far ear
        kit::fill_circle_aa(f, 22, 19 - hop, 6, fur);
        kit::fill_circle_aa(f, 20.5f, 17.5f - hop, 3.5f, lit);
        kit::fill_ellipse_aa(f, 24, 8 - hop, 2.5f, 7, fur);
        kit::fill_ellipse_aa(f, 24, 8 - hop, 1.2f, 5, in);
        kit::fill_circle_aa(f, 25, 18 - hop, 1.5f, Rgba::hex(0xc02020));
        kit::fill_circle_aa(f, 27.5f, 21 - hop, 1, Rgba::hex(0xe07080));  // nose
        kit::fill_ellipse_aa(f, 12, 38 - hop * 0.3f, 5, 2, fur);          // near hind paw
        // The gun held in front: barrel, a lit top edge and the grip under the paw.
        const int gy = 24 - int(hop);
        kit::fill_rect(f, 21, gy, 11, 3, Rgba::hex(0x3a3a44));
        kit::hline(f, 21, 31, gy, Rgba::hex(0x8a8a98));
        kit::fill_rect(f, 22, gy + 3, 3, 3, Rgba::hex(0x5a3a20));
        kit::fill_circle_aa(f, 24, float(gy) + 2.5f, 2, lit);  // the front paw
        kit::outline(f, Rgba(40, 36, 40, 255));
        cels.push_back(f);
    }
    return Grid(cels, 6);
}

// A leaf: base colour, its shaded lower half and a light midrib.
void Leaf(Image& f, float cx, float cy, float rx, float ry, float tilt, Rgba c) {
    kit::fill_polygon_aa(
        f, {{cx - rx, cy + tilt}, {cx, cy - ry}, {cx + rx, cy - tilt}, {cx, cy + ry}}, c);
    kit::fill_polygon_aa(f, {{cx - rx, cy + tilt}, {cx + rx, cy - tilt}, {cx, cy + ry}},
                         kit::shade(c, -0.25f));
    kit::line_aa(f, cx - rx + 2, cy + tilt, cx + rx - 2, cy - tilt, 1.0f, kit::shade(c, 0.35f));
}

Image Plant(bool attack) {
    std::vector<Image> cels;
    for (int i = 0; i < 4; ++i) {
        Image f(128, 96);
        const float sway = std::sin(float(i) / 4 * 6.2831853f) * 4;
        const Rgba stem = Rgba::hex(0x3a8a2a), leaf = Rgba::hex(0x5ab83a),
                   head = Rgba::hex(0xc03050);
        // The mound of earth it grows from, lit on top.
        kit::fill_ellipse_aa(f, 78, 90, 34, 6, Rgba::hex(0x5a3a1c));
        kit::fill_ellipse_aa(f, 76, 88, 28, 3.5f, Rgba::hex(0x8a5a32));
        kit::line_aa(f, 78, 90, 74 + sway, 40, 6, kit::shade(stem, -0.2f));
        kit::line_aa(f, 77, 90, 73 + sway, 40, 2, kit::shade(stem, 0.3f));
        Leaf(f, 60 + sway, 66, 17, 6, 3, leaf);
        Leaf(f, 96 + sway, 60, 17, 6, -3, leaf);
        const float reach = attack ? float(i) * 9 : 0;  // the jaws stay inside the cell
        const float hx = 74 + sway + reach, hy = 34 + (attack ? float(i) * 4 : 0);
        kit::line_aa(f, 74 + sway, 40, hx, hy, 5, kit::shade(stem, -0.1f));
        // The head: a shaded ball with pale spots, the jaws opening to the right.
        kit::shaded_ball(f, hx, hy, 18, head);
        for (const auto& [dx, dy, r] : {std::tuple{-10.0f, 4.0f, 2.5f},
                                        {-3.0f, 11.0f, 2.0f},
                                        {2.0f, -13.0f, 2.0f},
                                        {-13.0f, -3.0f, 1.5f}})
            kit::fill_circle_aa(f, hx + dx, hy + dy, r, Rgba::hex(0xf08aa0));
        kit::fill_polygon_aa(f,
                             {{hx + 4, hy - 6},
                              {hx + 22, hy - 2 - float(i) * 2},
                              {hx + 22, hy + 4 + float(i) * 2},
                              {hx + 4, hy + 6}},
                             Rgba::hex(0x400010));
        kit::fill_polygon_aa(
            f, {{hx + 6, hy + 2}, {hx + 20, hy + 2}, {hx + 20, hy + 4 + float(i) * 2}},
            Rgba::hex(0xa02040));  // the tongue
        for (int k = 0; k < 3; ++k) {
            kit::fill_polygon_aa(f,
                                 {{hx + 8 + float(k) * 5, hy - 5},
                                  {hx + 10 + float(k) * 5, hy},
                                  {hx + 12 + float(k) * 5, hy - 5}},
                                 kit::kWhite);
            kit::fill_polygon_aa(f,
                                 {{hx + 8 + float(k) * 5, hy + 5},
                                  {hx + 10 + float(k) * 5, hy + 1},
                                  {hx + 12 + float(k) * 5, hy + 5}},
                                 Rgba::hex(0xe8e0d0));
        }
        kit::fill_circle_aa(f, hx - 6, hy - 8, 3.5f, kit::kWhite);
        kit::fill_circle_aa(f, hx - 4.8f, hy - 8, 1.8f, kit::kBlack);
        kit::outline(f, Rgba(30, 20, 16, 255));
        cels.push_back(f);
    }
    return Grid(cels, 4);
}

// Animated water, 64 looping frames. Every term repeats over 32 pixels and over the 64
// frames, so cells tile seamlessly in both directions and the loop does not jump.
Image Water() {
    constexpr float kTwoPi = 6.2831853f;
    std::vector<Image> cels;
    for (int i = 0; i < 64; ++i) {
        Image w(32, 32);
        const float t = float(i) / 64 * kTwoPi;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float fx = float(x) / 32 * kTwoPi, fy = float(y) / 32 * kTwoPi;
                const float v =
                    std::sin(fx * 2 + t) * 0.5f + std::sin(fy + t * 2 + std::sin(fx) * 1.2f) * 0.5f;
                const float crest =
                    std::max(0.0f, std::sin(fy * 2 - t + std::sin(fx + t) * 1.5f) - 0.75f) * 4;
                const float b = 200 + v * 35 + crest * 40, g = 120 + v * 30 + crest * 90,
                            r = 40 + crest * 150;
                w.at(x, y) = Rgba(uint8_t(std::min(r, 255.0f)), uint8_t(std::min(g, 255.0f)),
                                  uint8_t(std::min(b, 255.0f)), 255);
            }
        cels.push_back(w);
    }
    return Grid(cels, 8);
}

Image Particles() {
    std::vector<Image> cels;
    Image dot(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16;
            dot.at(x, y) =
                Rgba(255, 255, 255, uint8_t(std::max(0.0f, 1 - d) * std::max(0.0f, 1 - d) * 255));
        }
    cels.push_back(dot);
    Image star(32, 32);
    kit::fill_polygon_aa(
        star, {{16, 1}, {19, 13}, {31, 16}, {19, 19}, {16, 31}, {13, 19}, {1, 16}, {13, 13}},
        kit::kWhite);
    cels.push_back(star);
    Image ring(32, 32);
    kit::ellipse_aa(ring, 16, 16, 12, 12, 3, kit::kWhite);
    cels.push_back(ring);
    Image plus(32, 32);
    kit::fill_rect(plus, 12, 4, 8, 24, kit::kWhite);
    kit::fill_rect(plus, 4, 12, 24, 8, kit::kWhite);
    cels.push_back(plus);
    return Grid(cels, 4);
}

// Scenery trees: a trunk lit on its left, canopies of a few lobes in three greens, outlined.
Image Trees() {
    std::vector<Image> cels;
    for (int i = 0; i < 4; ++i) {
        Image t(64, 96);
        const Rgba bark = Rgba::hex(0x6e4a24);
        kit::fill_rect(t, 28, 56, 8, 40, bark);
        kit::fill_rect(t, 28, 56, 3, 40, kit::shade(bark, 0.2f));
        kit::fill_rect(t, 34, 56, 2, 40, kit::shade(bark, -0.25f));
        const Rgba leaves = i % 2 ? Rgba::hex(0x2e7a2a) : Rgba::hex(0x4a9a30);
        const Rgba lit = kit::shade(leaves, 0.22f), dark = kit::shade(leaves, -0.25f);
        if (i < 2) {
            kit::fill_circle_aa(t, 44, 46, 14, dark);
            kit::fill_circle_aa(t, 32, 34, 24, leaves);
            kit::fill_circle_aa(t, 20, 46, 14, leaves);
            kit::fill_circle_aa(t, 38, 44, 14, dark);
            kit::fill_circle_aa(t, 24, 26, 12, lit);
            kit::fill_circle_aa(t, 18, 40, 7, lit);
        } else {
            for (int k = 0; k < 3; ++k) {
                const float top = float(4 + k * 18), bottom = float(40 + k * 18);
                const float l = float(6 + k * 2), r = float(58 - k * 2);
                kit::fill_polygon_aa(t, {{32, top}, {l, bottom}, {r, bottom}},
                                     kit::shade(leaves, -0.1f * float(k)));
                kit::fill_polygon_aa(t, {{32, top}, {l, bottom}, {26, bottom}}, lit);
                kit::fill_polygon_aa(t, {{32, top}, {r - 8, bottom}, {r, bottom}}, dark);
            }
        }
        kit::outline(t, Rgba::hex(0x1c3a16));
        cels.push_back(t);
    }
    return Grid(cels, 4);
}

Image Grass() {
    std::vector<Image> cels;
    for (int i = 0; i < 4; ++i) {
        Image g(64, 16);
        kit::Rng rng(uint64_t(100 + i));
        for (int k = 0; k < 40; ++k) {
            const float x = float(rng.range(0, 63));
            kit::line_aa(g, x, 16, x + float(rng.range(-4, 4)), float(rng.range(2, 12)), 1.2f,
                         Rgba::hex(k % 2 ? 0x3c9a2c : 0x5cba3c));
        }
        if (i == 3) kit::fill_circle_aa(g, 30, 6, 3, Rgba::hex(0xf0e040));
        cels.push_back(g);
    }
    return Grid(cels, 4);
}

// Tileable soil below the surface: warm earth with buried pebbles and darker crumbs.
Image Ground() {
    constexpr int kSize = 128;
    Image g(kSize, kSize);
    kit::noise_fill(g, 0, 0, kSize, kSize,
                    kit::gradient_palette(Rgba::hex(0x6a4424), Rgba::hex(0xa87848), 5), 32, 77, 3,
                    true, true);
    kit::Rng rng(78);
    for (int i = 0; i < 18; ++i) {
        const float x = float(rng.range(0, kSize - 1)), y = float(rng.range(0, kSize - 1));
        const float rx = float(rng.range(3, 7)), ry = rx * float(rng.real(0.55, 0.8));
        const Rgba stone = kit::mix(Rgba::hex(0x8c8478), Rgba::hex(0xb4aa98), float(rng.real()));
        for (int dy = -1; dy <= 1; ++dy)  // drawn again across the edges, so the picture tiles
            for (int dx = -1; dx <= 1; ++dx) {
                const float cx = x + float(dx * kSize), cy = y + float(dy * kSize);
                kit::fill_ellipse_aa(g, cx, cy + 1, rx, ry, Rgba::hex(0x3c2614));
                kit::fill_ellipse_aa(g, cx, cy, rx, ry, stone);
                kit::fill_ellipse_aa(g, cx - rx * 0.3f, cy - ry * 0.35f, rx * 0.45f, ry * 0.35f,
                                     kit::shade(stone, 0.25f));
            }
    }
    kit::speckle(g, 0, 0, kSize, kSize, Rgba::hex(0x3c2614), 120, rng);
    kit::speckle(g, 0, 0, kSize, kSize, Rgba::hex(0xc09a64), 50, rng);
    return g;
}

// The landscape under the game-over and credits texts: far blue hills, a green ridge with
// trees, and a meadow along the bottom edge, transparent above so the sky shows.
Image Backdrop() {
    constexpr int kW = 640, kH = 160;
    constexpr float kTwoPi = 6.2831853f;
    Image b(kW, kH);
    auto ridge = [&](float base, float amp, float f1, float f2, float ph, Rgba top, Rgba bottom) {
        for (int x = 0; x < kW; ++x) {
            const float fx = float(x) / kW * kTwoPi;
            const int y0 = int(base - amp * (0.6f * std::sin(fx * f1 + ph) +
                                             0.4f * std::sin(fx * f2 + ph * 2.3f)));
            for (int y = std::max(0, y0); y < kH; ++y) {
                const float t = float(y - y0) / float(kH - y0 + 1);
                b.at(x, y) = kit::mix(top, bottom, std::min(1.0f, t * 2));
            }
            if (y0 >= 0 && y0 < kH) b.at(x, y0) = kit::shade(top, 0.25f);  // lit crest
        }
    };
    ridge(40, 18, 2, 5, 0.4f, Rgba::hex(0x8aa4c8), Rgba::hex(0x9cb4d0));
    ridge(70, 14, 3, 7, 1.7f, Rgba::hex(0x5e9a5a), Rgba::hex(0x4a8048));
    kit::Rng rng(41);
    for (int i = 0; i < 26; ++i) {  // trees on the ridge, darker toward the front
        const float x = float(rng.range(0, kW - 1)), fx = x / kW * kTwoPi;
        const float y =
            70 - 14 * (0.6f * std::sin(fx * 3 + 1.7f) + 0.4f * std::sin(fx * 7 + 3.91f));
        const float r = float(rng.range(6, 11));
        kit::fill_rect(b, int(x) - 1, int(y - r), 3, int(r) + 4, Rgba::hex(0x4a3020));
        kit::fill_circle_aa(b, x, y - r * 1.3f, r, Rgba::hex(0x2e6a30));
        kit::fill_circle_aa(b, x - r * 0.3f, y - r * 1.6f, r * 0.55f, Rgba::hex(0x4a8a40));
    }
    ridge(112, 8, 2, 4, 2.9f, Rgba::hex(0x4e9a3a), Rgba::hex(0x2e6a26));
    for (int i = 0; i < 220; ++i) {  // grass blades and a few flowers on the meadow
        const float x = float(rng.range(0, kW - 1)), y = float(rng.range(118, kH - 1));
        kit::line_aa(b, x, y, x + float(rng.range(-2, 2)), y - float(rng.range(3, 7)), 1.0f,
                     Rgba::hex(i % 2 ? 0x62b04a : 0x2a5a22));
        if (i % 23 == 0)
            kit::fill_circle_aa(b, x, y - 6, 1.8f, Rgba::hex(i % 2 ? 0xf0e040 : 0xf06080));
    }
    return b;
}

// The title built of bevelled blocks, like the level's own tiles. The game adds the logo to
// the sky, so nothing in it is dark: the gaps between blocks show the sky itself, the blocks'
// sides add a little light, their faces more and the bevels most.
Image Logo() {
    constexpr int kW = 486, kH = 150, kCell = 12, kDepth = 4, kCols = 6;
    Image l(kW, kH);
    static const char* const kLetters[5][7] = {
        {"XX..XX", "XX.XX.", "XXXX..", "XXX...", "XXXX..", "XX.XX.", "XX..XX"},
        {"XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX.XX.", "XX..XX", "XX..XX"},
        {".XXXX.", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", ".XXXX."},
        {"XXXXX.", "XX..XX", "XX..XX", "XXXXX.", "XX..XX", "XX..XX", "XXXXX."},
        {".XXXX.", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", ".XXXX."}};
    const int letterW = kCols * kCell, gap = 14, total = 5 * letterW + 4 * gap;
    const int x0 = (kW - total) / 2, y0 = 8;
    const int bounce[5] = {4, 0, 3, -1, 2};
    const Rgba side(60, 10, 10, 255), face(150, 40, 40, 255), lit(240, 110, 90, 255),
        dim(100, 20, 20, 255);
    auto on = [&](int c, int r, int q) {
        return r >= 0 && r < 7 && q >= 0 && q < kCols && kLetters[c][r][q] == 'X';
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 7; ++r)
                for (int q = 0; q < kCols; ++q) {
                    if (!on(c, r, q)) continue;
                    const int x = x0 + c * (letterW + gap) + q * kCell;
                    const int y = y0 + bounce[c] + r * kCell;
                    if (pass == 0) {  // the letter's side, below and right of it
                        kit::fill_rect(l, x + kDepth, y + kDepth, kCell, kCell, side);
                        continue;
                    }
                    // The face darkens downwards; its edges catch the light from the upper left.
                    for (int k = 0; k < kCell; ++k)
                        kit::hline(l, x, x + kCell - 1, y + k,
                                   kit::mix(face, dim, float(r * kCell + k) / (7 * kCell) * 0.6f));
                    if (!on(c, r - 1, q)) kit::fill_rect(l, x, y, kCell, 2, lit);
                    if (!on(c, r, q - 1)) kit::fill_rect(l, x, y, 2, kCell, lit);
                    if (!on(c, r + 1, q)) kit::fill_rect(l, x, y + kCell - 2, kCell, 2, dim);
                    if (!on(c, r, q + 1)) kit::fill_rect(l, x + kCell - 2, y, 2, kCell, dim);
                }
    // The subtitle in plain bold letters with a side of their own.
    kit::FontStyle st;
    st.family = "Franklin Gothic Medium";
    st.bold = true;
    st.pixel_size = 30;
    st.charset = kit::Charset::Ascii;
    const std::string sub = "RULEZZZ!";
    st.top = st.bottom = side;
    const kit::FontImage g0 = kit::render_font(st);
    const int sx = (kW - g0.text_width(sub)) / 2, sy = 108;
    kit::draw_text(l, g0, sx + 3, sy + 3, sub);
    st.top = lit;
    st.bottom = face;
    const kit::FontImage g1 = kit::render_font(st);
    kit::draw_text(l, g1, sx, sy, sub);
    return l;
}

}  // namespace

std::vector<Sheet> MakeSheets() {
    std::vector<Sheet> s;
    s.push_back({"tiles", Tiles(), 32, 32, kTileCount});
    s.push_back({"johnny", Johnny(), 32, 48, 8});
    s.push_back({"enemy1_walk", OldMan(false), 32, 48, 6});
    s.push_back({"enemy1_attack", OldMan(true), 32, 48, 4});
    s.push_back({"enemy2_walk", Rabbit(), 32, 40, 6});
    s.push_back({"enemy3_walk", Plant(false), 128, 96, 4});
    s.push_back({"enemy3_attack", Plant(true), 128, 96, 4});
    Image knife(24, 8);
    kit::fill_polygon_aa(knife, {{8, 1}, {23, 4}, {8, 7}}, Rgba::hex(0xd0d8e0));
    kit::fill_rect(knife, 0, 2, 8, 4, Rgba::hex(0x603a10));
    kit::hline(knife, 9, 20, 3, kit::kWhite);  // the edge catches the light
    kit::outline(knife, Rgba::hex(0x202020));
    s.push_back({"knife", knife, 24, 8, 1});
    Image bullet(12, 12);
    kit::shaded_ball(bullet, 6, 6, 5, Rgba::hex(0xff6020));
    s.push_back({"enemy_bullet", bullet, 12, 12, 1});
    Image health(16, 16);
    kit::fill_circle_aa(health, 5, 6, 4.5f, Rgba::hex(0xe02030));
    kit::fill_circle_aa(health, 11, 6, 4.5f, Rgba::hex(0xe02030));
    kit::fill_polygon_aa(health, {{1, 7}, {15, 7}, {8, 15}}, Rgba::hex(0xe02030));
    kit::fill_rect(health, 7, 3, 2, 8, kit::kWhite);
    kit::fill_rect(health, 4, 6, 8, 2, kit::kWhite);
    kit::fill_circle_aa(health, 4, 4, 1.5f, Rgba::hex(0xff9090));
    kit::outline(health, Rgba::hex(0x400008));
    s.push_back({"bonus_health", health, 16, 16, 1});
    Image live(16, 16);
    kit::fill_circle_aa(live, 8, 5, 4, Rgba::hex(0xf0c090));
    kit::fill_rect(live, 4, 1, 8, 3, Rgba::hex(0xd03030));
    kit::fill_round_rect(live, 3, 9, 10, 7, 2, Rgba::hex(0x3070d0));
    kit::outline(live, kit::kBlack);
    s.push_back({"live", live, 16, 16, 1});
    Image cursor(16, 16);
    kit::fill_polygon(cursor, {{0, 0}, {0, 14}, {4, 10}, {7, 16}, {9, 15}, {6, 9}, {11, 9}},
                      kit::kWhite);
    kit::outline(cursor, kit::kBlack);
    s.push_back({"cursor", cursor, 16, 16, 1});
    Image button(300, 30);
    kit::fill_round_rect(button, 0, 0, 300, 30, 8, kit::kWhite);
    kit::gradient(button, 0, 0, 300, 15, Rgba(255, 255, 255, 0), Rgba(120, 120, 120, 0),
                  kit::GradientKind::Vertical);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x) {
            Rgba& p = button.at(x, y);
            if (p.a == 0) continue;
            const uint8_t v = uint8_t(255 - y * 3);
            p = Rgba(v, v, v, 255);
        }
    kit::fill_round_rect(button, 3, 2, 294, 8, 4, Rgba(255, 255, 255, 120));
    s.push_back({"menu_button", button, 300, 30, 1});
    s.push_back({"ground", Ground(), 128, 128, 1});
    s.push_back({"water", Water(), 32, 32, 64});
    s.push_back({"particles", Particles(), 32, 32, 4});
    // The cloud is drawn scaled up two to four times: soft edges and a greyer underside keep
    // the enlarged pixels from reading as steps.
    Image cloud(64, 32);
    const float blobs[][3] = {{32, 20, 11}, {20, 19, 9}, {44, 19, 9}, {24, 14, 8},
                              {38, 11, 10}, {12, 22, 6}, {52, 22, 6}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = 0;
            for (const auto& b : blobs) {
                const float q = std::hypot(float(x) + 0.5f - b[0], (float(y) + 0.5f - b[1]) * 1.2f);
                d = std::max(d, 1 - q / b[2]);
            }
            if (d <= 0) continue;
            const float a = std::min(1.0f, d * 3.0f),
                        shade = std::clamp((float(y) - 12) / 14, 0.0f, 1.0f);
            const Rgba c = kit::mix(kit::kWhite, Rgba::hex(0xc8d0e0), shade * 0.8f);
            cloud.at(x, y) = Rgba(c.r, c.g, c.b, uint8_t(a * 255));
        }
    s.push_back({"cloud", cloud, 64, 32, 1});
    s.push_back({"trees", Trees(), 64, 96, 4});
    s.push_back({"grass", Grass(), 64, 16, 4});
    s.push_back({"Logo", Logo(), 486, 150, 1});
    s.push_back({"backdrop", Backdrop(), 640, 160, 1});
    return s;
}

}  // namespace kgen
