// Drawing kit: blending, coverage of anti-aliased shapes, tiling noise, dithering, sheets.
#include "kit/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace kit;

namespace {
double alpha_sum(const Image& img) {
    double s = 0;
    for (const Rgba& p : img.pixels) s += p.a / 255.0;
    return s;
}
}  // namespace

TEST(Blend, SourceOverEdgeCases) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    EXPECT_EQ(blend_over(red, kTransparent), red);
    EXPECT_EQ(blend_over(kTransparent, red), red);
    const Rgba half = blend_over(red, blue.with_alpha(128));
    EXPECT_NEAR(half.b, 128, 1);
    EXPECT_NEAR(half.r, 127, 1);
    EXPECT_EQ(half.a, 255);
    // Translucent over transparent keeps its colour, not darkened toward black.
    const Rgba t = blend_over(kTransparent, Rgba(200, 100, 50, 60));
    EXPECT_EQ(t, Rgba(200, 100, 50, 60));
    EXPECT_EQ(Rgba::from_argb(0x80112233).argb(), 0x80112233u);
    EXPECT_EQ(Rgba(1, 2, 3, 4).abgr(), 0x04030201u);
}

TEST(Shapes, AntiAliasedCoverageMatchesArea) {
    Image img(64, 64);
    fill_circle_aa(img, 32.3f, 31.7f, 12.5f, kWhite);
    EXPECT_NEAR(alpha_sum(img), M_PI * 12.5 * 12.5, 3.0);
    Image poly(64, 64);
    fill_polygon_aa(poly, {{10.5f, 10.25f}, {50.5f, 10.25f}, {30.5f, 40.25f}},
                    kWhite);  // triangle, area 600
    EXPECT_NEAR(alpha_sum(poly), 600.0, 4.0);
    Image hard(64, 64);
    fill_polygon(hard, {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, kWhite);
    EXPECT_DOUBLE_EQ(alpha_sum(hard), 200.0);
    Image line_img(64, 64);
    line_aa(line_img, 10, 32, 50, 32, 2.0f, kWhite);  // 40 long, 2 wide, round caps
    EXPECT_NEAR(alpha_sum(line_img), 80.0 + M_PI, 3.0);
    // Shapes partly outside the image are clipped, not wrapped.
    Image edge(8, 8);
    fill_circle_aa(edge, -2, 4, 5, kWhite);
    fill_rect(edge, 6, -3, 10, 2, kWhite);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(edge.at(7, y).a, 0) << y;
}

TEST(Shapes, BresenhamEndpointsAndOutline) {
    Image img(10, 10);
    line(img, 1, 1, 8, 5, kWhite);
    EXPECT_EQ(img.at(1, 1), kWhite);
    EXPECT_EQ(img.at(8, 5), kWhite);
    EXPECT_DOUBLE_EQ(alpha_sum(img), 8.0);
    Image r(10, 10);
    rect(r, 2, 2, 5, 4, kWhite);
    EXPECT_DOUBLE_EQ(alpha_sum(r), 14.0);  // perimeter without double corners
}

TEST(Noise, TileableAndDeterministic) {
    for (float y : {0.3f, 2.7f})
        for (float x : {0.0f, 1.25f, 3.5f}) {
            EXPECT_FLOAT_EQ(value_noise(x, y, 5, 4), value_noise(x + 4, y, 5, 4));
            EXPECT_FLOAT_EQ(fbm(x, y, 5, 3, 4), fbm(x, y + 4, 5, 3, 4));
        }
    const Palette p = ramp(Rgba::hex(0x808040), 5);
    Image a(32, 32), b(32, 32);
    noise_fill(a, 0, 0, 32, 32, p, 8, 9);
    noise_fill(b, 0, 0, 32, 32, p, 8, 9);
    EXPECT_EQ(a, b);
    std::set<uint32_t> colours;
    for (const Rgba& px : a.pixels) colours.insert(px.argb());
    EXPECT_GE(colours.size(), 3u);  // uses the ramp, not one flat colour
    for (uint32_t c : colours) EXPECT_LT(nearest(p, Rgba::from_argb(c)), p.size());
    // Seamless tiling: the step across the wrap is no bigger than steps inside.
    int inside = 0, across = 0;
    for (int y = 0; y < 32; ++y) {
        inside = std::max(inside, std::abs(int(a.at(15, y).g) - int(a.at(16, y).g)));
        across = std::max(across, std::abs(int(a.at(31, y).g) - int(a.at(0, y).g)));
    }
    EXPECT_LE(across, std::max(inside, 1) * 2);
}

TEST(Dither, OnlyPaletteColoursRemain) {
    Image img(16, 16);
    gradient(img, 0, 0, 16, 16, Rgba::hex(0x000000), Rgba::hex(0xffffff), GradientKind::Horizontal);
    const Palette bw = {kBlack, kWhite};
    Image ordered = img, diffused = img;
    dither_ordered(ordered, bw);
    dither_error(diffused, bw);
    int white_o = 0, white_e = 0;
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        EXPECT_TRUE(ordered.pixels[i] == kBlack || ordered.pixels[i] == kWhite);
        EXPECT_TRUE(diffused.pixels[i] == kBlack || diffused.pixels[i] == kWhite);
        white_o += ordered.pixels[i] == kWhite;
        white_e += diffused.pixels[i] == kWhite;
    }
    EXPECT_NEAR(white_o, 128, 20);  // average brightness preserved
    EXPECT_NEAR(white_e, 128, 20);
    Image steps(8, 8);
    const Palette three = {Rgba::hex(0x100000), Rgba::hex(0x800000), Rgba::hex(0xff0000)};
    dithered_gradient(steps, 0, 0, 8, 8, three);
    for (const Rgba& px : steps.pixels) EXPECT_EQ(px, three[nearest(three, px)]);
}

TEST(Sprites, SheetsMirrorsAndBlits) {
    Image a(3, 2, Rgba::hex(0xff0000)), b(2, 4, Rgba::hex(0x00ff00));
    const Image row = make_sheet({a, b}, SheetLayout::Row, 0, 1);
    EXPECT_EQ(row.width, 3 * 2 + 1);
    EXPECT_EQ(row.height, 4);
    EXPECT_EQ(row.at(0, 3), a.at(0, 0));  // bottom-aligned in its slot
    EXPECT_EQ(row.at(0, 0).a, 0);
    EXPECT_EQ(row.at(4, 0), b.at(0, 0));  // centred: (3-2)/2 = 0 offset in slot 2
    const Image col = make_sheet({a, b, a}, SheetLayout::Column);
    EXPECT_EQ(col.width, 3);
    EXPECT_EQ(col.height, 12);
    const Image grid = make_sheet({a, a, a, a, a}, SheetLayout::Grid, 2);
    EXPECT_EQ(grid.width, 6);
    EXPECT_EQ(grid.height, 6);
    EXPECT_EQ(split_sheet(grid, 3, 2).size(), 6u);

    Image art = from_ascii({"ab.", "..b"}, {{'a', kWhite}, {'b', kBlack}});
    EXPECT_EQ(mirror_x(mirror_x(art)), art);
    EXPECT_EQ(mirror_x(art).at(2, 0), kWhite);
    EXPECT_EQ(mirror_y(art).at(2, 0), kBlack);
    EXPECT_EQ(opaque_bounds(art).w, 3);
    Image dst(4, 4, Rgba::hex(0x0000ff));
    blit(dst, art, 1, 1, {.flip_x = true});
    EXPECT_EQ(dst.at(3, 1), kWhite);
    EXPECT_EQ(dst.at(1, 1), Rgba::hex(0x0000ff));  // transparent source keeps the destination
    Image tinted = art;
    tint(tinted, Rgba::hex(0xff0000), 1.0f);
    EXPECT_EQ(tinted.at(0, 0), Rgba::hex(0xff0000));
    EXPECT_EQ(tinted.at(2, 0).a, 0);
}

TEST(Sprites, OutlineAndShadingKeepTheShape) {
    Image img(9, 9);
    fill_rect(img, 3, 3, 3, 3, Rgba::hex(0x808080));
    Image o = img;
    outline(o, kBlack);
    EXPECT_EQ(o.at(2, 4), kBlack);
    EXPECT_EQ(o.at(2, 2).a, 0);  // corners only when asked
    outline(img, kBlack, true);
    EXPECT_EQ(img.at(2, 2), kBlack);
    Image s(9, 9);
    fill_rect(s, 2, 2, 5, 5, Rgba::hex(0x808080));
    shade_volume(s, -1, -1);
    EXPECT_GT(s.at(2, 2).r, 0x80);  // lit edge
    EXPECT_LT(s.at(6, 6).r, 0x80);  // shadowed edge
    EXPECT_EQ(s.at(0, 0).a, 0);
}
