// Icon art: each game's emblem on a rounded tile, in shapes that stay clear from 16 to 256 px.
#include "draw_icons.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kit/draw.h"
#include "kit/io.h"

namespace quintet_icons {
namespace {

using kit::Image;
using kit::Point;
using kit::Rgba;

// Drawing in a 64-unit square whatever the pixel size.
struct Pen {
    Image& img;
    float s;
    float u(float v) const { return v * s; }
    void disc(float x, float y, float r, Rgba c) const {
        kit::fill_circle_aa(img, u(x), u(y), u(r), c);
    }
    void oval(float x, float y, float rx, float ry, Rgba c) const {
        kit::fill_ellipse_aa(img, u(x), u(y), u(rx), u(ry), c);
    }
    void box(float x, float y, float w, float h, float r, Rgba c) const {
        kit::fill_round_rect(img, u(x), u(y), u(w), u(h), u(r), c);
    }
    void poly(std::vector<Point> pts, Rgba c) const {
        for (Point& p : pts) p = {u(p.x), u(p.y)};
        kit::fill_polygon_aa(img, pts, c);
    }
    void stroke(float x0, float y0, float x1, float y1, float w, Rgba c) const {
        kit::line_aa(img, u(x0), u(y0), u(x1), u(y1), std::max(1.0f, u(w)), c);
    }
    void ring(float x, float y, float r, float w, Rgba c) const {
        kit::ellipse_aa(img, u(x), u(y), u(r), u(r), std::max(1.0f, u(w)), c);
    }
};

// The tile every icon sits on: a rounded square, lighter at the top.
void tile(const Pen& p, Rgba base) {
    p.box(2, 2, 60, 60, 12, kit::shade(base, -0.35f));
    p.box(3, 3, 58, 57, 11, base);
    p.box(6, 5, 52, 24, 9, kit::mix(base, kit::shade(base, 0.4f), 0.6f).with_alpha(150));
}

void varkon(const Pen& p) {
    tile(p, Rgba::hex(0x7a1d1d));
    // A blade crossed with a blaster over a burst: the shooter and brawler.
    p.poly({{32, 7}, {38, 17}, {35, 17}, {33, 30}, {31, 30}, {29, 17}, {26, 17}},
           Rgba::hex(0xffb030));
    p.disc(32, 36, 15, Rgba::hex(0xff7020).with_alpha(170));
    p.disc(32, 36, 9, Rgba::hex(0xffd060));
    p.stroke(14, 52, 46, 20, 5, Rgba::hex(0xd8dde8));
    p.stroke(14, 52, 20, 46, 7, Rgba::hex(0x6a4020));
    p.box(38, 42, 16, 7, 2, Rgba::hex(0x404858));
    p.box(46, 46, 5, 9, 1.5f, Rgba::hex(0x303440));
}

void krobo(const Pen& p) {
    tile(p, Rgba::hex(0x2a5aa8));
    // Brick tiles, a ladder and a star to pick up.
    const Rgba brick = Rgba::hex(0xb8643a), mortar = Rgba::hex(0x6a3420);
    p.box(6, 44, 52, 14, 2, mortar);
    for (int i = 0; i < 4; ++i) {
        p.box(7.0f + i * 13, 45, 11.5f, 5.5f, 1, brick);
        p.box(0.5f + i * 13 + 6.5f * 1.0f, 51.5f, 11.5f, 5.5f, 1, brick);
    }
    const Rgba rail = Rgba::hex(0xe8c070);
    p.stroke(14, 12, 14, 44, 2.5f, rail);
    p.stroke(24, 12, 24, 44, 2.5f, rail);
    for (float y = 16; y < 44; y += 7) p.stroke(14, y, 24, y, 2, rail);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
        const float r = i % 2 ? 5.0f : 12.0f;
        star.push_back({42 + r * std::cos(a), 24 + r * std::sin(a)});
    }
    p.poly(star, Rgba::hex(0xffe040));
}

void sprintal(const Pen& p) {
    tile(p, Rgba::hex(0x3f9a3a));
    // Bo the rabbit's head with a carrot.
    const Rgba fur = Rgba::hex(0xf2f0ea), inner = Rgba::hex(0xf0a0b0), dark = Rgba::hex(0x302828);
    p.oval(23, 18, 5, 13, fur);
    p.oval(35, 17, 5, 13, fur);
    p.oval(23, 19, 2.2f, 9, inner);
    p.oval(35, 18, 2.2f, 9, inner);
    p.oval(29, 37, 14, 12, fur);
    p.disc(24, 35, 2.2f, dark);
    p.disc(34, 35, 2.2f, dark);
    p.disc(29, 41, 2, inner);
    p.poly({{44, 30}, {52, 34}, {42, 57}}, Rgba::hex(0xff8a1c));
    p.poly({{45, 31}, {47, 22}, {50, 32}}, Rgba::hex(0x2e8a2a));
    p.poly({{48, 33}, {56, 25}, {53, 35}}, Rgba::hex(0x2e8a2a));
}

void mirefall(const Pen& p) {
    tile(p, Rgba::hex(0x1c2440));
    // Stacked blocks seen from above the corner, and a floating soul.
    auto block = [&](float x, float y, float w) {
        const float h = w * 0.5f;
        p.poly({{x, y}, {x + w, y + h}, {x, y + 2 * h}, {x - w, y + h}}, Rgba::hex(0x9aa86a));
        p.poly(
            {{x - w, y + h}, {x, y + 2 * h}, {x, y + 2 * h + w * 0.8f}, {x - w, y + h + w * 0.8f}},
            Rgba::hex(0x5a6a3a));
        p.poly(
            {{x + w, y + h}, {x, y + 2 * h}, {x, y + 2 * h + w * 0.8f}, {x + w, y + h + w * 0.8f}},
            Rgba::hex(0x414c2a));
    };
    block(22, 34, 12);
    block(42, 34, 12);
    block(32, 22, 12);
    p.disc(44, 15, 8, Rgba::hex(0x60e0ff).with_alpha(90));
    p.disc(44, 15, 5, Rgba::hex(0xa0f4ff));
    p.disc(43, 14, 2, Rgba::hex(0xffffff));
}

void zintar(const Pen& p) {
    tile(p, Rgba::hex(0x5a90d0));
    // A grassy hill under the day sky, a horned monster's head and the red aim mark.
    p.oval(20, 66, 34, 20, Rgba::hex(0x7a4a22));
    p.oval(20, 50, 30, 5, Rgba::hex(0x4aa030));
    const Rgba skin = Rgba::hex(0x7a9a30), horn = Rgba::hex(0xf0ead0);
    p.poly({{11, 31}, {8, 20}, {16, 28}}, horn);
    p.poly({{27, 28}, {34, 19}, {31, 31}}, horn);
    p.oval(20, 37, 12, 10, skin);
    p.oval(30, 42, 8, 5, skin);
    p.disc(16, 34, 2.6f, Rgba::hex(0xffe040));
    p.disc(24, 34, 2.6f, Rgba::hex(0xffe040));
    p.disc(16.5f, 34, 1.2f, Rgba::hex(0x201000));
    p.disc(24.5f, 34, 1.2f, Rgba::hex(0x201000));
    p.poly({{24, 44}, {37, 44}, {35, 47}, {33, 45}, {31, 48}, {29, 45}, {27, 47}}, horn);
    const Rgba aim = Rgba::hex(0xe02020);
    p.ring(44, 22, 10, 2.5f, aim);
    p.stroke(44, 8, 44, 16, 2.5f, aim);
    p.stroke(44, 28, 44, 36, 2.5f, aim);
    p.stroke(30, 22, 38, 22, 2.5f, aim);
    p.stroke(50, 22, 58, 22, 2.5f, aim);
}

// Any other program of the collection (examples, tools): five tiles, one per game.
void collection(const Pen& p) {
    tile(p, Rgba::hex(0x404048));
    const Rgba colours[5] = {Rgba::hex(0xc03030), Rgba::hex(0x3070d0), Rgba::hex(0x40a040),
                             Rgba::hex(0x80a050), Rgba::hex(0xe0c040)};
    const float xs[5] = {12, 36, 24, 12, 36}, ys[5] = {12, 12, 26, 40, 40};
    for (int i = 0; i < 5; ++i) p.box(xs[i] - 2 + (i == 2 ? 2 : 0), ys[i], 16, 12, 3, colours[i]);
}

}  // namespace

kit::Image draw_icon(std::string_view game, int size) {
    if (size < 8) throw kit::Error("icon size too small");
    // Drawn at four times the size and shrunk: small sizes keep their shapes' weight.
    const int big = size * 4;
    Image img(big, big);
    const Pen p{img, big / 64.0f};
    if (game == "varkon")
        varkon(p);
    else if (game == "krobo")
        krobo(p);
    else if (game == "sprintal")
        sprintal(p);
    else if (game == "mirefall")
        mirefall(p);
    else if (game == "zintar")
        zintar(p);
    else
        collection(p);
    // Nothing reaches past the tile's rounded edge.
    Image mask(big, big);
    kit::fill_round_rect(mask, p.u(2), p.u(2), p.u(60), p.u(60), p.u(12), kit::kWhite);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i].a = uint8_t(img.pixels[i].a * mask.pixels[i].a / 255);
    return kit::scale_smooth(img, size, size);
}

}  // namespace quintet_icons
