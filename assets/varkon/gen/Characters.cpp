// The walking characters: the hero's two 18-cel sheets, the soldier, the attacker, the flyer and the boss.
#include <cmath>

#include "Figures.h"
#include "Gen.h"

namespace varkon_gen {
namespace {

constexpr float kPi = 3.14159265f;

Pose Walk(float fx, float fy, int step, int steps, float amp = 0.5f) {
    Pose p;
    p.fx = fx;
    p.fy = fy;
    const float ph = 2 * kPi * float(step) / float(steps);
    p.frontHip = amp * std::sin(ph);
    p.backHip = -amp * std::sin(ph);
    p.frontKnee = 0.25f + 0.35f * std::max(0.0f, -std::cos(ph));
    p.backKnee = 0.25f + 0.35f * std::max(0.0f, std::cos(ph));
    p.backShoulder = 0.5f * std::sin(ph);
    p.backElbow = 0.4f;
    p.frontShoulder = 0.6f;
    p.frontElbow = 0.5f;
    p.lean = 0.08f;
    p.crouch = 0.08f * std::fabs(std::cos(ph));
    return p;
}

Pose Stand(float fx, float fy) {
    Pose p = Walk(fx, fy, 0, 4, 0.12f);
    p.crouch = 0;
    return p;
}

// Right-facing picture and its mirror under IMAGE_<stem>_<name> and IMAGE_<stem>_<name>_l.
void Pair(Output& out, const std::string& group, const std::string& stem, const std::string& name,
          const kit::Image& img, Format f) {
    const std::string base = stem + "_" + name;
    out.Picture(group, "IMAGE_" + base, base, img, f);
    out.Picture(group, "IMAGE_" + base + "_l", base + "_l", kit::mirror_x(img), f);
}

kit::Image Figure(int w, int h, const Look& look, const Pose& pose) {
    kit::Image img(w, h);
    DrawFigure(img, look, pose);
    return img;
}

// ---- hero ----------------------------------------------------------------------------------
Look HeroLook() {
    Look l;
    l.skin = kit::Rgba::hex(0xf0c090);
    l.hair = kit::Rgba::hex(0xe0e4f0);
    l.shirt = kit::Rgba::hex(0x2c58c8);
    l.pants = kit::Rgba::hex(0x283448);
    l.boots = kit::Rgba::hex(0x603018);
    l.metal = kit::Rgba::hex(0x9098a8);
    l.accent = kit::Rgba::hex(0xd02830);
    l.line = kit::Rgba::hex(0x101020);
    l.height = 106;
    l.weapon = Weapon::Rifle;
    l.scarf = true;
    return l;
}

std::vector<kit::Image> HeroCels() {
    const float fx = 45, fy = 122;
    std::vector<kit::Image> cels;
    Look gun = HeroLook(), sword = HeroLook();
    sword.weapon = Weapon::Sword;
    for (int i = 0; i < 4; ++i) {  // 0..3 walking, 4 standing (also the cycle's fifth picture)
        Pose p = Walk(fx, fy, i, 4);
        p.frontShoulder = 0.9f;
        p.frontElbow = 0.6f;
        p.weaponTurn = -0.2f;
        cels.push_back(Figure(110, 130, gun, p));
    }
    {
        Pose p = Stand(fx, fy);
        p.frontShoulder = 0.7f;
        p.frontElbow = 0.7f;
        p.weaponTurn = -0.3f;
        cels.push_back(Figure(110, 130, gun, p));
    }
    {  // 5: firing, the muzzle near (100, 59)
        Pose p = Stand(fx, fy);
        p.frontShoulder = 1.72f;
        p.frontElbow = 0.0f;
        p.backShoulder = 1.3f;
        p.backElbow = 0.3f;
        p.lean = -0.05f;
        cels.push_back(Figure(110, 130, gun, p));
    }
    // 6..10: the blade from over the head down to the feet in front.
    const float swing[5] = {3.3f, 2.6f, 2.0f, 1.4f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        Pose p = Stand(fx, fy);
        p.frontHip = 0.35f;
        p.backHip = -0.3f;
        p.frontKnee = 0.3f;
        p.lean = 0.05f + 0.05f * float(i);
        p.frontShoulder = swing[i];
        p.frontElbow = i == 0 ? -0.6f : 0.0f;
        p.weaponTurn = i == 0 ? -0.4f : 0.1f;
        p.backShoulder = -0.3f;
        cels.push_back(Figure(110, 130, sword, p));
    }
    // 11..17: hit, stagger, fall on the back, lie still.
    for (int i = 0; i < 7; ++i) {
        const float t = float(i) / 6.0f;
        Pose p = Stand(fx + 58 * t, fy);
        p.fall = 1.5f * t * std::sqrt(t);
        p.crouch = 0.8f * t;
        p.frontKnee = 0.6f * (1 - t) + 0.2f;
        p.frontHip = 0.5f * std::sin(t * kPi);
        p.frontShoulder = -0.8f - 1.2f * t;
        p.backShoulder = 2.2f * t;
        p.frontElbow = 0.3f;
        p.weaponTurn = 0.8f;
        p.eyesShut = i >= 5;
        cels.push_back(Figure(110, 130, gun, p));
    }
    return cels;
}

// ---- soldier (DP) --------------------------------------------------------------------------
Look SoldierLook() {
    Look l;
    l.skin = kit::Rgba::hex(0xd8a878);
    l.hair = kit::Rgba::hex(0x3a2a18);
    l.shirt = kit::Rgba::hex(0x5a7030);
    l.pants = kit::Rgba::hex(0x485828);
    l.boots = kit::Rgba::hex(0x282018);
    l.metal = kit::Rgba::hex(0x606870);
    l.accent = kit::Rgba::hex(0xc86018);
    l.line = kit::Rgba::hex(0x141808);
    l.height = 86;
    l.weapon = Weapon::Flamer;
    l.helmet = true;
    return l;
}

void WriteSoldier(Output& out) {
    const Look look = SoldierLook();
    const std::string G = "Level1";
    for (int i = 0; i < 4; ++i) {
        Pose p = Walk(25, 90, i, 4, 0.4f);
        p.frontShoulder = 1.2f;
        p.frontElbow = 0.2f;
        p.weaponTurn = 0.2f;
        Pair(out, G, "DP", "w" + std::to_string(i + 1), Figure(50, 90, look, p), Format::Tga);
    }
    {  // f1: nozzle up, fire climbing above the helmet (drawn 50 higher)
        Pose p = Stand(25, 140);
        p.frontShoulder = 2.7f;
        p.frontElbow = 0.2f;
        p.weaponTurn = 0.1f;
        p.flash = 9;
        Pair(out, G, "DP", "f1", Figure(50, 140, look, p), Format::Tga);
    }
    {  // f2: lowering (drawn 30 higher)
        Pose p = Stand(25, 120);
        p.frontShoulder = 2.1f;
        p.frontElbow = 0.1f;
        p.flash = 7;
        Pair(out, G, "DP", "f2", Figure(50, 120, look, p), Format::Tga);
    }
    {  // f3: kneeling, the jet leaves to the front (drawn 33 lower)
        Pose p = Stand(22, 57);
        p.crouch = 1.0f;
        p.frontHip = 1.4f;
        p.frontKnee = 1.5f;
        p.backHip = -0.2f;
        p.backKnee = 1.8f;
        p.frontShoulder = 1.57f;
        p.frontElbow = 0.0f;
        p.flash = 8;
        Look small = look;
        small.height = 78;
        Pair(out, G, "DP", "f3", Figure(50, 57, small, p), Format::Tga);
    }
    {  // c1: butt drawn back (picture starts 50 left of the soldier)
        Pose p = Stand(75, 90);
        p.lean = -0.15f;
        p.frontShoulder = -0.9f;
        p.frontElbow = 0.4f;
        p.weaponTurn = kPi;
        Pair(out, G, "DP", "c1", Figure(100, 90, look, p), Format::Tga);
    }
    {  // c2: overhead blow forward (drawn 25 higher)
        Pose p = Stand(25, 115);
        p.lean = 0.25f;
        p.frontShoulder = 2.4f;
        p.frontElbow = 0.3f;
        p.weaponTurn = kPi * 0.9f;
        p.frontHip = 0.5f;
        Pair(out, G, "DP", "c2", Figure(50, 115, look, p), Format::Tga);
    }
    {  // c3: swing behind (picture starts 80 left, 10 higher)
        Pose p = Stand(105, 100);
        p.lean = -0.35f;
        p.frontShoulder = -1.6f;
        p.frontElbow = 0.0f;
        p.weaponTurn = kPi;
        p.backHip = -0.6f;
        Pair(out, G, "DP", "c3", Figure(130, 100, look, p), Format::Tga);
    }
    const int widths[4] = {60, 80, 100, 110}, heights[4] = {90, 85, 75, 70};
    for (int k = 0; k < 4; ++k) {
        const float t = float(k + 1) / 4.0f;
        Pose p = Stand(25 + 10 * k + 20 * t, float(heights[k]) - 1);
        p.fall = 1.5f * t;
        p.crouch = 0.3f * t;
        p.frontShoulder = -0.5f - t;
        p.backShoulder = 1.5f * t;
        p.eyesShut = k >= 2;
        Pair(out, G, "DP", "die" + std::to_string(k + 1), Figure(widths[k], heights[k], look, p), Format::Tga);
    }
}

// ---- attacker (Ele) ------------------------------------------------------------------------
Look AttackerLook() {
    Look l;
    l.skin = kit::Rgba::hex(0xb8c8a0);
    l.hair = kit::Rgba::hex(0x181018);
    l.shirt = kit::Rgba::hex(0x5a2878);
    l.pants = kit::Rgba::hex(0x30183c);
    l.boots = kit::Rgba::hex(0x181018);
    l.metal = kit::Rgba::hex(0xa0a0b0);
    l.accent = kit::Rgba::hex(0xe03040);
    l.line = kit::Rgba::hex(0x100818);
    l.height = 72;
    l.bulk = 0.85f;
    l.weapon = Weapon::Claws;
    l.scarf = true;
    return l;
}

void WriteAttacker(Output& out) {
    const Look look = AttackerLook();
    const std::string G = "Level1";
    for (int i = 0; i < 4; ++i) {
        Pose p = Walk(25, 75, i, 4, 0.6f);
        p.lean = 0.3f;
        p.frontShoulder = 1.1f;
        p.frontElbow = 0.5f;
        Pair(out, G, "Ele", "w" + std::to_string(i + 1), Figure(50, 75, look, p), Format::Gif);
    }
    {  // c1: crouched, ready
        Pose p = Stand(25, 75);
        p.crouch = 0.5f;
        p.lean = 0.4f;
        p.frontHip = 0.9f;
        p.frontKnee = 1.2f;
        p.backHip = -0.3f;
        p.backKnee = 0.9f;
        p.frontShoulder = 0.4f;
        p.frontElbow = 1.2f;
        Pair(out, G, "Ele", "c1", Figure(50, 75, look, p), Format::Gif);
    }
    {  // c2: claws pulled back (6 higher)
        Pose p = Stand(25, 81);
        p.lean = -0.1f;
        p.frontShoulder = -1.2f;
        p.frontElbow = 1.0f;
        Pair(out, G, "Ele", "c2", Figure(50, 81, look, p), Format::Gif);
    }
    {  // c3: leap (20 left, 17 higher); the mirror lands 15 left
        Pose p = Stand(45, 84);
        p.lean = 0.5f;
        p.frontHip = 1.2f;
        p.frontKnee = 1.5f;
        p.backHip = -0.8f;
        p.backKnee = 0.5f;
        p.frontShoulder = 2.6f;
        p.backShoulder = 2.2f;
        p.frontElbow = -0.3f;
        Pair(out, G, "Ele", "c3", Figure(85, 92, look, p), Format::Gif);
    }
    {  // c4: lunge, claws far in front (30 left, 16 lower; the mirror 60 left)
        Pose p = Stand(55, 58);
        p.lean = 0.9f;
        p.crouch = 0.7f;
        p.frontHip = 1.1f;
        p.frontKnee = 1.2f;
        p.backHip = -0.9f;
        p.backKnee = 0.2f;
        p.frontShoulder = 1.75f;
        p.frontElbow = 0.0f;
        p.backShoulder = -0.6f;
        Pair(out, G, "Ele", "c4", Figure(140, 59, look, p), Format::Gif);
    }
    const int widths[3] = {63, 92, 99}, heights[3] = {69, 30, 16};
    const float falls[3] = {0.5f, 1.25f, 1.57f};
    for (int k = 0; k < 3; ++k) {
        Pose p = Stand(38 + 30 * float(k) * 0.5f + (k == 2 ? 35 : 0), float(heights[k]) - 2);
        p.fall = falls[k];
        p.crouch = 0.2f;
        p.frontShoulder = -0.6f - 0.6f * float(k);
        p.backShoulder = 1.2f;
        p.eyesShut = k > 0;
        Look flat = look;
        if (k == 1) flat.height = 64;
        Pair(out, G, "Ele", "die" + std::to_string(k + 1), Figure(widths[k], heights[k] + (k == 2 ? 0 : 0), flat, p),
             Format::Gif);
    }
}

// ---- flyer (Grif) --------------------------------------------------------------------------
// A winged lion-bird: body, head with beak, tail, two wings at the given beat angle.
kit::Image Griffin(int w, int h, float bx, float by, float wing, bool talons, bool hurt, float tilt) {
    kit::Image img(w, h);
    const kit::Rgba fur = hurt ? kit::Rgba::hex(0xe07050) : kit::Rgba::hex(0xc89038);
    const kit::Rgba feather = hurt ? kit::Rgba::hex(0xf0a080) : kit::Rgba::hex(0xf0e0b0);
    const kit::Rgba dark = kit::Rgba::hex(0x3a2410);
    auto rot = [&](float x, float y) {
        const float s = std::sin(tilt), c = std::cos(tilt);
        return kit::Point{bx + x * c - y * s, by + x * s + y * c};
    };
    // far wing
    {
        const float a = wing;
        std::vector<kit::Point> p = {rot(-6, -10), rot(10, -12), rot(-18 + 30 * std::cos(a), -12 - 34 * std::sin(a)),
                                     rot(-34 + 14 * std::cos(a), -10 - 28 * std::sin(a))};
        kit::fill_polygon_aa(img, p, kit::shade(feather, -0.4f));
    }
    // tail
    kit::line_aa(img, rot(-18, 0).x, rot(-18, 0).y, rot(-42, 8).x, rot(-42, 8).y, 4, fur);
    kit::fill_circle_aa(img, rot(-44, 9).x, rot(-44, 9).y, 4, dark);
    // legs
    for (float lx : {-10.0f, 10.0f}) {
        const kit::Point a = rot(lx, 8), b = talons ? rot(lx + 18, 30) : rot(lx - 2, 26);
        kit::line_aa(img, a.x, a.y, b.x, b.y, 4, fur);
        for (int c = -1; c <= 1; ++c) kit::line_aa(img, b.x, b.y, b.x + 5 + 2 * c, b.y + 4 + 2 * float(c), 1.5f, dark);
    }
    // body
    const kit::Point body = rot(0, 0);
    kit::fill_ellipse_aa(img, body.x, body.y, 22, 13, fur);
    // head and beak
    const kit::Point head = rot(22, -14);
    kit::fill_circle_aa(img, head.x, head.y, 10, feather);
    std::vector<kit::Point> beak = {rot(29, -18), rot(42, -11), rot(29, -8)};
    kit::fill_polygon_aa(img, beak, kit::Rgba::hex(0xf0b020));
    kit::fill_circle_aa(img, rot(25, -17).x, rot(25, -17).y, 2, hurt ? kit::kWhite : kit::Rgba::hex(0xd02010));
    // near wing
    {
        const float a = wing + 0.2f;
        std::vector<kit::Point> p = {rot(-4, -6), rot(12, -8), rot(-10 + 34 * std::cos(a), -8 - 38 * std::sin(a)),
                                     rot(-30 + 16 * std::cos(a), -6 - 32 * std::sin(a))};
        kit::fill_polygon_aa(img, p, feather);
        for (int i = 1; i < 4; ++i) {
            const float t = float(i) / 4.0f;
            const kit::Point a0 = rot(-4 + 16 * t, -6 - 2 * t);
            const kit::Point a1 = rot((-10 + 34 * std::cos(a)) * (1 - t) + (-30 + 16 * std::cos(a)) * t,
                                      (-8 - 38 * std::sin(a)) * (1 - t) + (-6 - 32 * std::sin(a)) * t);
            kit::line_aa(img, a0.x, a0.y, a1.x, a1.y, 1, kit::shade(feather, -0.3f));
        }
    }
    kit::shade_volume(img, -0.6f, -0.8f, 0.25f);
    kit::outline(img, dark);
    return img;
}

void WriteFlyer(Output& out) {
    const std::string G = "Level2";
    const float beats[3] = {1.1f, 0.2f, -0.7f};
    for (int i = 0; i < 3; ++i)
        Pair(out, G, "Grif", "f" + std::to_string(i + 1), Griffin(95, 75, 70, 46, beats[i], false, false, 0), Format::Png);
    Pair(out, G, "Grif", "h1", Griffin(155, 80, 70, 40, 0.9f, true, false, 0.35f), Format::Png);
    Pair(out, G, "Grif", "die", Griffin(108, 70, 83, 35, -0.4f, false, true, 2.6f), Format::Png);
}

// ---- boss (Ke) -----------------------------------------------------------------------------
Look BossLook() {
    Look l;
    l.skin = kit::Rgba::hex(0x80a058);
    l.hair = kit::Rgba::hex(0x202020);
    l.shirt = kit::Rgba::hex(0xa01818);
    l.pants = kit::Rgba::hex(0x401010);
    l.boots = kit::Rgba::hex(0x202020);
    l.metal = kit::Rgba::hex(0xb8c0c8);
    l.accent = kit::Rgba::hex(0x601010);
    l.line = kit::Rgba::hex(0x100404);
    l.height = 74;
    l.bulk = 1.6f;
    l.weapon = Weapon::Axe;
    l.helmet = true;
    l.horns = true;
    l.cape = true;
    return l;
}

void WriteBoss(Output& out) {
    const Look look = BossLook();
    const std::string G = "Level3";
    for (int i = 0; i < 5; ++i) {
        Pose p = Walk(25, 75, i, 4, 0.35f);
        p.frontShoulder = 0.5f;
        p.frontElbow = 1.3f;
        p.weaponTurn = -2.2f;  // the axe carried upright, over the shoulder
        Pair(out, G, "Ke", "w" + std::to_string(i + 1), Figure(64, 76, look, p), Format::Tga);
    }
    {
        Pose p = Stand(25, 75);
        p.frontShoulder = -0.4f;
        p.frontElbow = 0.8f;
        p.weaponTurn = 0.6f;
        Pair(out, G, "Ke", "c1", Figure(64, 76, look, p), Format::Tga);
        p = Stand(25, 81);
        p.lean = 0.3f;
        p.frontShoulder = 1.6f;
        p.frontElbow = 0.0f;
        p.weaponTurn = 0.0f;
        p.frontHip = 0.5f;
        Pair(out, G, "Ke", "c2", Figure(64, 82, look, p), Format::Tga);
    }
    const float raise[3] = {2.0f, 3.0f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        Pose p = Stand(25, i == 0 ? 75 : 81);
        p.frontShoulder = raise[i];
        p.backShoulder = raise[i] - 0.3f;
        p.frontElbow = 0.1f;
        p.lean = i == 2 ? 0.35f : -0.1f;
        Pair(out, G, "Ke", "ac" + std::to_string(i + 1), Figure(64, i == 0 ? 76 : 82, look, p), Format::Tga);
    }
    const int widths[3] = {63, 92, 99}, heights[3] = {69, 30, 18};
    const float falls[3] = {0.5f, 1.25f, 1.57f};
    for (int k = 0; k < 3; ++k) {
        Pose p = Stand(38 + 15 * float(k) + (k == 2 ? 35 : 0), float(heights[k]) - 2);
        p.fall = falls[k];
        p.frontShoulder = -0.8f;
        p.backShoulder = 1.2f;
        p.eyesShut = k > 0;
        Look flat = look;
        if (k == 1) flat.height = 60;
        Pair(out, G, "Ke", "die" + std::to_string(k + 1), Figure(widths[k], heights[k], flat, p), Format::Tga);
    }
}

}  // namespace

void WriteCharacters(Output& out) {
    const std::vector<kit::Image> right = HeroCels();
    out.Picture("General", "IMAGE_Vk_r", "vk_r", kit::make_sheet(right, kit::SheetLayout::Row), Format::Png, 18);
    out.Picture("General", "IMAGE_Vk_l", "vk_l", kit::make_sheet(MirrorAll(right), kit::SheetLayout::Row), Format::Png, 18);
    WriteSoldier(out);
    WriteAttacker(out);
    WriteFlyer(out);
    WriteBoss(out);
}

}  // namespace varkon_gen
