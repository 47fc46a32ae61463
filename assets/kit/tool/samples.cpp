// Sample sprites (hero, monster, tiles, items, effects) and a font sheet drawn with the kit.
#include "samples.h"

#include <cmath>

#include "host/fonts.h"
#include "kit/draw.h"
#include "kit/font.h"

namespace kit_tool {

using namespace kit;

namespace {

Image hero(int frame) {
    // 24x32 knight, legs swing with the frame.
    const std::map<char, Rgba> key = {
        {'k', Rgba::hex(0x1a1420)}, {'s', Rgba::hex(0xf0b890)}, {'h', Rgba::hex(0x7a4a2a)},
        {'a', Rgba::hex(0x8898b0)}, {'A', Rgba::hex(0xc8d4e8)}, {'r', Rgba::hex(0xb02838)},
        {'R', Rgba::hex(0xe04858)}, {'b', Rgba::hex(0x4a3020)}, {'g', Rgba::hex(0xf0d048)},
        {'e', Rgba::hex(0x202040)},
    };
    std::vector<std::string_view> top = {
        "        kkkkkk        ", "       kAAAAAAk       ", "      kAaaaaaaAk      ",
        "      kAaaaaaaak      ", "      kasssssak       ", "      ksesssesk       ",
        "      kssssssssk      ", "       kssrrssk       ", "       kksssskk       ",
        "     kkRRkkkkRRkk     ", "    kRRRrrgrrRRRRk    ", "   kssRrrrgrrrRRssk   ",
        "   kssRrrrgrrrrRssk   ", "   kk kRrrgrrrRk kk   ", "      kRrrgrrrRk      ",
        "      kbbbgbbbbk      ", "      kaaaaaaaak      ", "      kaaakkaaak      ",
    };
    Image img(24, 32);
    draw_ascii(img, 1, 1, top, key);
    // Legs: two frames of a walk.
    const int swing = frame % 2 ? 2 : -1;
    fill_rect(img, 8 - swing, 19, 3, 8, Rgba::hex(0x8898b0));
    fill_rect(img, 13 + swing, 19, 3, 8, Rgba::hex(0x8898b0));
    fill_rect(img, 7 - swing, 27, 5, 2, Rgba::hex(0x4a3020));
    fill_rect(img, 12 + swing, 27, 5, 2, Rgba::hex(0x4a3020));
    shade_volume(img, -1, -1, 0.3f);
    outline(img, Rgba::hex(0x1a1420));
    return img;
}

Image slime(int frame) {
    Image img(32, 28);
    const float squash = frame ? 1.12f : 0.94f;
    fill_ellipse_aa(img, 16, 27 - 11 / squash, 13 * squash, 11 / squash, Rgba::hex(0x40b848));
    shaded_ball(img, 16, 27 - 11 / squash, 10 / squash, Rgba::hex(0x58d060), -0.5f, -0.8f);
    fill_ellipse_aa(img, 11, 14, 3, 4, kWhite);
    fill_ellipse_aa(img, 21, 14, 3, 4, kWhite);
    fill_circle_aa(img, 12, 15, 1.6f, Rgba::hex(0x101018));
    fill_circle_aa(img, 22, 15, 1.6f, Rgba::hex(0x101018));
    line_aa(img, 12, 21, 20, 21, 1.5f, Rgba::hex(0x206028));
    outline(img, Rgba::hex(0x123818));
    return img;
}

Image grass_tile() {
    Image img(32, 32);
    noise_fill(img, 0, 0, 32, 32, ramp(Rgba::hex(0x8a5a34), 5), 8, 11, 4, true, true);
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        const int x = rng.range(1, 30), y = rng.range(10, 30);
        fill_rect(img, x, y, 2, 2, Rgba::hex(0x6a4226));
        img.set(x, y, Rgba::hex(0xb07a48));
    }
    noise_fill(img, 0, 0, 32, 8, ramp(Rgba::hex(0x50a838), 4), 6, 3, 3, true, true);
    for (int x = 0; x < 32; ++x) {
        const int h = 8 + int(value_noise(x / 3.0f, 0, 9, 11) * 4);
        vline(img, x, 6, h, Rgba::hex(0x3c8a2c));
        img.set(x, h, Rgba::hex(0x2a5c20));
    }
    return img;
}

Image stone_tile() {
    Image img(32, 32, Rgba::hex(0x5a5a66));
    for (int row = 0; row < 4; ++row) {
        const int off = row % 2 ? 8 : 0;
        for (int col = -1; col < 3; ++col) {
            const int x = col * 16 + off, y = row * 8;
            Image brick(15, 7);
            noise_fill(brick, 0, 0, 15, 7, ramp(Rgba::hex(0x8a8a9a), 4), 4,
                       uint32_t(row * 7 + col + 20), 3, false, true);
            hline(brick, 0, 14, 0, Rgba::hex(0xb4b4c4));
            vline(brick, 0, 0, 6, Rgba::hex(0xa4a4b4));
            blit(img, brick, x, y);
        }
    }
    return img;
}

Image sky() {
    Image img(48, 32);
    dithered_gradient(img, 0, 0, 48, 32,
                      gradient_palette(Rgba::hex(0x283c88), Rgba::hex(0x90c8f0), 6));
    fill_ellipse_aa(img, 14, 20, 9, 4, Rgba(255, 255, 255, 220));
    fill_ellipse_aa(img, 22, 17, 7, 5, Rgba(255, 255, 255, 230));
    fill_ellipse_aa(img, 30, 21, 8, 3.5f, Rgba(240, 244, 255, 210));
    return img;
}

Image orb() {
    Image img(24, 24);
    for (int r = 11; r > 6; --r)
        fill_circle_aa(img, 12, 12, float(r), Rgba(120, 200, 255, uint8_t(18 * (12 - r))));
    shaded_ball(img, 12, 12, 7, Rgba::hex(0x68b8ff));
    return img;
}

Image coin(int frame) {
    Image img(16, 16);
    const float w = 6.5f * std::fabs(std::cos(frame * 0.6f)) + 1.0f;
    fill_ellipse_aa(img, 8, 8, w, 7, Rgba::hex(0xb07818));
    fill_ellipse_aa(img, 8, 8, std::max(0.5f, w - 1.5f), 5.5f, Rgba::hex(0xf0c030));
    if (w > 3) line_aa(img, 8, 5, 8, 11, 1.2f, Rgba::hex(0xfff0a0));
    return img;
}

Image rocket() {
    Image img(32, 14);
    fill_polygon_aa(img, {{4, 3}, {24, 3}, {31, 7}, {24, 11}, {4, 11}}, Rgba::hex(0xb8bcc8));
    fill_polygon_aa(img, {{24, 3}, {31, 7}, {24, 11}}, Rgba::hex(0xc03030));
    fill_polygon_aa(img, {{3, 0}, {9, 3}, {9, 11}, {3, 14}}, Rgba::hex(0x803030));
    shade_volume(img, 0, -1, 0.4f);
    outline(img, Rgba::hex(0x202028));
    return img;
}

Image explosion(int frame) {
    // Fireball that swells, cools and breaks into smoke puffs.
    Image img(40, 40);
    const float r = 5.0f + frame * 3.5f, c = 20.0f;
    const float heat = 1.0f - frame / 4.0f;
    Rng rng(uint64_t(frame) + 3);
    const Rgba smoke = mix(Rgba::hex(0x9a4818), Rgba::hex(0x4a3a38), frame / 3.0f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f + float(rng.real(0, 0.5)), d = r * 0.55f;
        fill_circle_aa(img, c + std::cos(a) * d, c + std::sin(a) * d, r * 0.5f, smoke);
    }
    fill_circle_aa(img, c, c, r * 0.75f, mix(Rgba::hex(0x8a3a20), Rgba::hex(0xf07820), heat));
    fill_circle_aa(img, c - 1, c - 1, r * 0.5f,
                   mix(Rgba::hex(0xc05020), Rgba::hex(0xf8b840), heat));
    if (heat > 0.3f)
        fill_circle_aa(img, c - 1.5f, c - 1.5f, r * 0.28f,
                       Rgba::hex(0xfff4c0).with_alpha(uint8_t(255 * heat)));
    for (int i = 0; i < 6 + frame * 2; ++i) {
        const float a = float(rng.real(0, 6.283)), d = r * float(rng.real(0.9, 1.3));
        img.blend(int(c + std::cos(a) * d), int(c + std::sin(a) * d),
                  Rgba::hex(0xffd860).with_alpha(uint8_t(200 * heat + 55)));
    }
    return img;
}

Image carrot() {
    const std::map<char, Rgba> key = {{'o', Rgba::hex(0xf07818)},
                                      {'O', Rgba::hex(0xffa040)},
                                      {'d', Rgba::hex(0xb04808)},
                                      {'g', Rgba::hex(0x48a830)},
                                      {'G', Rgba::hex(0x78d050)}};
    Image img = from_ascii(
        {"    g G   ", "   gGgG   ", "    gG    ", "   oOOo   ", "   oOod   ", "   oOdo   ",
         "    Ood   ", "    odo   ", "    od    ", "    od    ", "     d    "},
        key);
    outline(img, Rgba::hex(0x402010));
    return img;
}

Image crate() {
    Image img(24, 24, Rgba::hex(0x8a5a2a));
    noise_fill(img, 0, 0, 24, 24, ramp(Rgba::hex(0xa06a34), 4), 3, 77, 3, false, true);
    rect(img, 0, 0, 24, 24, Rgba::hex(0x4a2a10));
    rect(img, 1, 1, 22, 22, Rgba::hex(0xc89050));
    line_aa(img, 3, 3, 21, 21, 2.5f, Rgba::hex(0x5a3414));
    line_aa(img, 21, 3, 3, 21, 2.5f, Rgba::hex(0x5a3414));
    return img;
}

Image tree() {
    Image img(32, 40);
    fill_rect(img, 14, 24, 5, 16, Rgba::hex(0x6a4020));
    vline(img, 14, 24, 39, Rgba::hex(0x8a5a30));
    const Palette leaves = ramp(Rgba::hex(0x389830), 5);
    fill_circle_aa(img, 16, 16, 12, leaves[1]);
    fill_circle_aa(img, 10, 20, 7, leaves[1]);
    fill_circle_aa(img, 22, 20, 7, leaves[1]);
    fill_circle_aa(img, 14, 13, 8, leaves[2]);
    fill_circle_aa(img, 12, 10, 4, leaves[3]);
    Rng rng(4);
    for (int i = 0; i < 20; ++i) img.set(rng.range(6, 26), rng.range(6, 26), leaves[4]);
    outline(img, Rgba::hex(0x183010));
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> sample_sprites() {
    std::vector<std::pair<std::string, Image>> out;
    out.push_back(
        {"hero walk", make_sheet({hero(0), hero(1), mirror_x(hero(0)), mirror_x(hero(1))})});
    out.push_back({"slime", make_sheet({slime(0), slime(1)}, SheetLayout::Row, 0, 2)});
    out.push_back({"grass tile", make_sheet({grass_tile(), grass_tile()})});
    out.push_back({"stone tile", stone_tile()});
    out.push_back({"sky", sky()});
    out.push_back({"tree", tree()});
    out.push_back({"soul orb", orb()});
    out.push_back({"coin spin", make_sheet({coin(0), coin(1), coin(2), coin(3)})});
    out.push_back({"rocket", rocket()});
    out.push_back(
        {"explosion", make_sheet({explosion(0), explosion(1), explosion(2), explosion(3)})});
    out.push_back({"carrot", carrot()});
    out.push_back({"crate", crate()});
    return out;
}

Image font_sheet(const std::string& family, int size) {
    FontStyle st;
    st.family = family;
    st.pixel_size = size;
    st.bold = true;
    st.charset = Charset::Cp1251;
    st.top = Rgba::hex(0xfff4c0);
    st.bottom = Rgba::hex(0xf08818);
    st.outline = 1;
    st.outline_color = Rgba::hex(0x301808);
    st.shadow_dx = 2;
    st.shadow_dy = 2;
    st.layout = FontLayout::Atlas;
    st.atlas_width = 640;
    const FontImage f = render_font(st);
    const std::string lines[] = {"Arcade Quintet - level 1",
                                 host::utf8_to_cp1251("Счёт: 12500  Жизни: 3"),
                                 "The quick brown fox jumps over the lazy dog."};
    const int line_h = f.cell_height;
    Image sheet(640, f.combined.height + 8 + 3 * line_h + 8, Rgba::hex(0x283048));
    dithered_gradient(sheet, 0, 0, 640, sheet.height,
                      gradient_palette(Rgba::hex(0x203050), Rgba::hex(0x405078), 5));
    blit(sheet, f.combined, 0, 0);
    for (int i = 0; i < 3; ++i)
        draw_text(sheet, f, 8, f.combined.height + 8 + i * line_h, lines[i]);
    return sheet;
}

}  // namespace kit_tool
