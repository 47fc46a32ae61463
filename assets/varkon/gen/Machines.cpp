// The rocket launcher, its rockets and exhaust, every shot picture and the respawn spark.
#include <cmath>

#include "Gen.h"

namespace varkon_gen {
namespace {

// The launcher truck: cab, six-wheel chassis and a tilted box of tubes; firing adds flashes.
kit::Image Launcher(bool firing) {
    kit::Image img(142, 132);
    const kit::Rgba olive = kit::Rgba::hex(0x607040), dark = kit::Rgba::hex(0x384020);
    kit::fill_round_rect(img, 4, 84, 134, 26, 4, dark);
    kit::fill_round_rect(img, 96, 62, 40, 34, 5, olive);  // cab
    kit::fill_rect(img, 106, 68, 22, 12, kit::Rgba::hex(0x90b8d8));
    for (int i = 0; i < 4; ++i) kit::fill_rect(img, 8 + 20 * i, 78, 18, 8, kit::shade(olive, 0.2f));
    // launcher box on a tilted mount
    std::vector<kit::Point> box = {{10, 70}, {88, 36}, {96, 56}, {18, 90}};
    kit::fill_polygon_aa(img, box, olive);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            kit::fill_circle_aa(img, 84.0f - 3 * float(r) + 2 * float(c) * 0.4f,
                                40.0f + 5.5f * float(r) + 1.5f * float(c), 2.3f,
                                kit::Rgba::hex(0x181810));
    kit::line_aa(img, 40, 76, 52, 88, 4, dark);
    for (int i = 0; i < 3; ++i) {
        const float x = 24 + 42 * float(i);
        kit::fill_circle_aa(img, x, 112, 13, kit::Rgba::hex(0x202020));
        kit::fill_circle_aa(img, x, 112, 5, kit::Rgba::hex(0x8a8a80));
    }
    if (firing) {
        kit::fill_circle_aa(img, 94, 40, 12, kit::Rgba(255, 190, 60, 220));
        kit::fill_circle_aa(img, 94, 40, 6, kit::Rgba(255, 255, 220, 255));
        kit::fill_circle_aa(img, 16, 86, 10, kit::Rgba(200, 200, 200, 150));
        kit::fill_circle_aa(img, 8, 76, 8, kit::Rgba(220, 220, 220, 120));
    }
    kit::shade_volume(img, -0.6f, -0.8f, 0.25f);
    kit::outline(img, kInk);
    return img;
}

kit::Image RocketCel(int cel) {
    kit::Image img(62, 32);
    kit::fill_round_rect(img, 4, 11, 46, 10, 4, kit::Rgba::hex(0xd8d8d0));
    std::vector<kit::Point> nose = {{48, 11}, {61, 16}, {48, 21}};
    kit::fill_polygon_aa(img, nose, kit::Rgba::hex(0xc02018));
    std::vector<kit::Point> fin1 = {{4, 11}, {14, 11}, {6, 3}}, fin2 = {{4, 21}, {14, 21}, {6, 29}};
    kit::fill_polygon_aa(img, fin1, kit::Rgba::hex(0x485030));
    kit::fill_polygon_aa(img, fin2, kit::Rgba::hex(0x485030));
    // a stripe that turns with the spin
    const int sx = 16 + cel * 7;
    kit::fill_rect(img, sx, 12, 4, 8, kit::Rgba::hex(0x303028));
    kit::shade_volume(img, 0, -1, 0.35f);
    kit::outline(img, kInk);
    return img;
}

kit::Image FlameCel(int cel) {
    kit::Image img(32, 32);
    const float len = 22.0f + 5.0f * float(cel == 1) - 4.0f * float(cel == 2);
    kit::fill_ellipse_aa(img, 32 - len * 0.5f, 16, len * 0.5f, 7, kit::Rgba(255, 120, 20, 200));
    kit::fill_ellipse_aa(img, 32 - len * 0.3f, 16, len * 0.3f, 4, kit::Rgba(255, 230, 120, 255));
    kit::fill_circle_aa(img, 4.0f + 3.0f * float(cel), 12.0f + 4.0f * float(cel % 2), 3,
                        kit::Rgba(180, 180, 180, 140));
    return img;
}

kit::Image FireBlob(int cel) {
    kit::Image img(35, 36);
    kit::Rng rng(40 + uint64_t(cel));
    kit::fill_circle_aa(img, 17.5f, 18, 15, kit::Rgba(230, 60, 10, 210));
    for (int i = 0; i < 9; ++i) {
        const float a = float(i) * 0.7f + float(cel) * 0.35f;
        kit::fill_circle_aa(img, 17.5f + 11 * std::cos(a), 18 + 11 * std::sin(a),
                            5 + float(rng.range(0, 2)), kit::Rgba(255, 150, 20, 230));
    }
    kit::fill_circle_aa(img, 17.5f, 18, 8, kit::Rgba(255, 240, 140, 255));
    return img;
}

kit::Image HolyBolt(int cel) {
    kit::Image img(32, 32);
    const kit::Rgba glow[3] = {kit::Rgba(120, 200, 255, 160), kit::Rgba(200, 150, 255, 160),
                               kit::Rgba(255, 255, 180, 160)};
    kit::fill_circle_aa(img, 16, 16, 11, glow[cel]);
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 0.785f + float(cel) * 0.4f;
        kit::line_aa(img, 16 - 14 * std::cos(a), 16 - 14 * std::sin(a), 16 + 14 * std::cos(a),
                     16 + 14 * std::sin(a), i % 2 ? 1.5f : 2.5f, kit::Rgba(255, 255, 255, 220));
    }
    kit::fill_circle_aa(img, 16, 16, 4, kit::kWhite);
    return img;
}

// The hero's shot: a glowing tracer, the same both ways it flies, its hot core over the hit box.
kit::Image RedBullet() {
    kit::Image img(14, 5);
    kit::fill_round_rect(img, 0, 0, 14, 5, 2, kit::Rgba(255, 60, 30, 150));
    kit::fill_round_rect(img, 1, 1, 12, 3, 1, kit::Rgba::hex(0xff4020));
    kit::fill_rect(img, 3, 2, 8, 1, kit::Rgba::hex(0xfff0c0));
    return img;
}

// The falling special weapon: a heavy finned bomb.
kit::Image Pond() {
    kit::Image img(20, 30);
    std::vector<kit::Point> fins = {{3, 0}, {17, 0}, {14, 8}, {6, 8}};
    kit::fill_polygon_aa(img, fins, kit::Rgba::hex(0x805020));
    kit::fill_ellipse_aa(img, 10, 18, 8, 11, kit::Rgba::hex(0x404850));
    kit::fill_rect(img, 3, 14, 14, 3, kit::Rgba::hex(0xe0c030));
    kit::shade_volume(img, -0.7f, -0.5f, 0.35f);
    kit::outline(img, kInk);
    return img;
}

}  // namespace

void WriteMachines(Output& out) {
    out.Picture("Level2", "IMAGE_MLRS1", "mlrs1", Launcher(false), Format::JpegWithAlpha);
    out.Picture("Level2", "IMAGE_MLRS2", "mlrs2", Launcher(true), Format::JpegWithAlpha);
    std::vector<kit::Image> rocket, flame, blob, bolt;
    for (int i = 0; i < 4; ++i) rocket.push_back(RocketCel(i));
    for (int i = 0; i < 3; ++i) flame.push_back(FlameCel(i));
    for (int i = 0; i < 2; ++i) blob.push_back(FireBlob(i));
    for (int i = 0; i < 3; ++i) bolt.push_back(HolyBolt(i));
    out.Picture("Level2", "IMAGE_Rocket", "rocket", kit::make_sheet(rocket), Format::Png, 4);
    out.Picture("Level2", "IMAGE_RocketFlame", "rocketflame", kit::make_sheet(flame), Format::Gif,
                3);
    out.Picture("Level1", "IMAGE_fireblob", "fireblob", kit::make_sheet(blob), Format::Gif, 2);
    out.Picture("General", "IMAGE_HolyBolt", "holybolt", kit::make_sheet(bolt), Format::Png, 3);
    out.Picture("General", "IMAGE_RedBullet", "redbullet", RedBullet(), Format::Png);
    out.Picture("General", "IMAGE_pond", "pond", Pond(), Format::Tga);
}

}  // namespace varkon_gen
