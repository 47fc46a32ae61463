// The jointed figure painter shared by every walking character.
#include "Figures.h"

#include <cmath>

namespace varkon_gen {
namespace {

struct Vec {
    float x, y;
};
Vec Dir(float a) {
    return {std::sin(a), std::cos(a)};
}
Vec Add(Vec p, Vec d, float len) {
    return {p.x + d.x * len, p.y + d.y * len};
}

// Turns a point about the pivot by angle (positive: backward, i.e. counter-clockwise on screen).
Vec Turn(Vec p, Vec pivot, float a) {
    const float s = std::sin(a), c = std::cos(a);
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * c + dy * s, pivot.y - dx * s + dy * c};
}

void Limb(kit::Image& img, Vec a, Vec b, float w, kit::Rgba c) {
    kit::line_aa(img, a.x, a.y, b.x, b.y, w, c);
}

}  // namespace

void DrawFigure(kit::Image& img, const Look& L, const Pose& P, bool finish) {
    kit::Image layer(img.width, img.height);
    const float H = L.height, W = L.height * L.reach;
    const Vec feet{P.fx, P.fy};
    const float thigh = 0.25f * H, shin = 0.25f * H, torso = 0.30f * H, upper = 0.17f * H,
                fore = 0.16f * H;
    const float headR = 0.085f * H;
    Vec pelvis{P.fx, P.fy - (0.48f * H) * (1.0f - 0.45f * P.crouch)};
    const Vec torsoDir{std::sin(P.lean), -std::cos(P.lean)};
    Vec shoulder = Add(pelvis, torsoDir, torso);
    Vec neck = Add(pelvis, torsoDir, torso + 0.05f * H);
    Vec head = Add(pelvis, torsoDir, torso + 0.05f * H + headR);
    auto T = [&](Vec p) { return P.fall != 0 ? Turn(p, feet, P.fall) : p; };
    const float legW = 0.085f * H * L.bulk, armW = 0.065f * H * L.bulk;

    auto leg = [&](float hip, float knee, kit::Rgba pants, kit::Rgba boot) {
        Vec k = Add(pelvis, Dir(hip), thigh);
        Vec f = Add(k, Dir(hip - knee), shin);
        Limb(layer, T(pelvis), T(k), legW, pants);
        Limb(layer, T(k), T(f), legW * 0.9f, pants);
        Vec toe = Add(f, Dir(hip - knee + 1.5f), 0.07f * H);
        Limb(layer, T(f), T(toe), legW * 0.8f, boot);
        Limb(layer, T(Add(k, Dir(hip - knee), shin * 0.6f)), T(f), legW * 0.95f, boot);
    };
    struct ArmEnd {
        Vec hand;
        float angle;
    };
    auto arm = [&](float sh, float el, kit::Rgba sleeve) -> ArmEnd {
        Vec e = Add(shoulder, Dir(sh), upper);
        Vec h = Add(e, Dir(sh + el), fore);
        Limb(layer, T(shoulder), T(e), armW, sleeve);
        Limb(layer, T(e), T(h), armW * 0.9f, sleeve);
        kit::fill_circle_aa(layer, T(h).x, T(h).y, armW * 0.6f, L.skin);
        return {h, sh + el};
    };
    const kit::Rgba backPants = kit::shade(L.pants, -0.35f),
                    backShirt = kit::shade(L.shirt, -0.35f);

    if (L.cape) {
        Vec tip = Add(shoulder, Dir(-0.5f - P.lean * 0.5f), 0.55f * H);
        std::vector<kit::Point> cape = {{T(shoulder).x - 3, T(shoulder).y},
                                        {T(shoulder).x + 3, T(shoulder).y},
                                        {T(tip).x, T(tip).y},
                                        {T(tip).x - 0.12f * H, T(tip).y - 4}};
        kit::fill_polygon_aa(layer, cape, kit::shade(L.accent, -0.3f));
    }
    arm(P.backShoulder, P.backElbow, backShirt);
    leg(P.backHip, P.backKnee, backPants, kit::shade(L.boots, -0.3f));
    // Torso: a tapered quad from hips to shoulders.
    {
        const Vec side{std::cos(P.lean), std::sin(P.lean)};
        const float hw = 0.09f * H * L.bulk, sw = 0.13f * H * L.bulk;
        std::vector<kit::Point> quad;
        for (Vec v : {Vec{pelvis.x - side.x * hw, pelvis.y - side.y * hw},
                      Vec{pelvis.x + side.x * hw, pelvis.y + side.y * hw},
                      Vec{shoulder.x + side.x * sw, shoulder.y + side.y * sw},
                      Vec{shoulder.x - side.x * sw, shoulder.y - side.y * sw}}) {
            Vec t = T(v);
            quad.push_back({t.x, t.y});
        }
        kit::fill_polygon_aa(layer, quad, L.shirt);
        Vec belt = Add(pelvis, torsoDir, 0.04f * H);
        Limb(layer, T(Add(belt, side, -hw)), T(Add(belt, side, hw)), 0.035f * H, L.boots);
    }
    leg(P.frontHip, P.frontKnee, L.pants, L.boots);
    // Head.
    {
        Vec h = T(head), n = T(neck);
        Limb(layer, T(shoulder), n, 0.06f * H, L.skin);
        kit::fill_circle_aa(layer, h.x, h.y, headR, L.skin);
        const Vec fwd = Dir(1.5708f - P.fall + P.lean + P.headTilt);
        if (L.helmet) {
            kit::fill_ellipse_aa(layer, h.x - fwd.x * 1, h.y - headR * 0.35f, headR * 1.15f,
                                 headR * 0.75f, L.metal);
        } else {
            kit::fill_ellipse_aa(layer, h.x - fwd.x * headR * 0.35f, h.y - headR * 0.45f,
                                 headR * 1.0f, headR * 0.6f, L.hair);
        }
        if (L.horns) {
            for (float s : {-1.0f, 1.0f}) {
                Vec b{h.x + s * headR * 0.8f, h.y - headR * 0.6f};
                Limb(layer, b, {b.x + s * headR * 0.6f, b.y - headR * 0.8f}, 2.5f,
                     kit::Rgba::hex(0xe8e0c8));
            }
        }
        const Vec eye{h.x + fwd.x * headR * 0.55f, h.y + fwd.y * headR * 0.55f - headR * 0.1f};
        if (P.eyesShut)
            Limb(layer, {eye.x - 1.5f, eye.y}, {eye.x + 1.5f, eye.y}, 1.0f, L.line);
        else
            kit::fill_circle_aa(layer, eye.x, eye.y, std::max(1.0f, headR * 0.18f),
                                L.horns ? kit::Rgba::hex(0xffe040) : L.line);
        if (L.scarf) {
            Vec tail = Add(neck, Dir(-1.2f), 0.18f * H);
            Limb(layer, n, T(tail), 0.045f * H, L.accent);
        }
    }
    const ArmEnd hand = arm(P.frontShoulder, P.frontElbow, L.shirt);
    if (L.armour) {
        // a spiked plate over each shoulder, the far one darker
        const float r = 0.045f * H * L.bulk;
        for (int side = 0; side < 2; ++side) {
            const Vec c = T(Add(shoulder, torsoDir, -0.02f * H));
            const float ox = side == 0 ? -0.35f * r : 0.25f * r;
            const kit::Rgba plate = side == 0 ? kit::shade(L.metal, -0.35f) : L.metal;
            kit::fill_ellipse_aa(layer, c.x + ox, c.y, r, r * 0.75f, plate);
            for (int k = -1; k <= 1; ++k) {
                const float a = -0.5f + 0.5f * float(k);
                std::vector<kit::Point> spike = {
                    {c.x + ox + std::sin(a) * r * 0.8f - 2, c.y - std::cos(a) * r * 0.6f},
                    {c.x + ox + std::sin(a) * r * 1.6f, c.y - std::cos(a) * r * 1.4f},
                    {c.x + ox + std::sin(a) * r * 0.8f + 2, c.y - std::cos(a) * r * 0.6f}};
                kit::fill_polygon_aa(layer, spike, kit::Rgba::hex(0xe8e0c8));
            }
        }
    }
    // Weapon in the front hand.
    const Vec wd = Dir(hand.angle + P.weaponTurn - P.fall);
    const Vec h = T(hand.hand);
    Vec tip = h;
    kit::Image streak(img.width, img.height);  // behind the figure, never outlined
    switch (L.weapon) {
        case Weapon::None:
            break;
        case Weapon::Rifle:
            tip = Add(h, wd, 0.36f * W);
            Limb(layer, Add(h, wd, -0.10f * W), tip, 0.05f * W, L.metal);
            Limb(layer, Add(h, wd, -0.12f * W), Add(h, wd, -0.02f * W), 0.07f * W,
                 kit::Rgba::hex(0x6a4424));
            Limb(layer, Add(h, wd, 0.05f * W),
                 Add(Add(h, wd, 0.09f * W), Dir(hand.angle + P.weaponTurn - P.fall - 1.57f),
                     0.06f * W),
                 0.03f * W, L.metal);
            break;
        case Weapon::Flamer:
            tip = Add(h, wd, 0.30f * W);
            Limb(layer, Add(h, wd, -0.08f * W), tip, 0.07f * W, L.metal);
            Limb(layer, Add(h, wd, 0.02f * W), Add(h, wd, 0.12f * W), 0.11f * W, L.accent);
            break;
        case Weapon::Sword: {
            // a long straight blade: a steel edge lit on one side, a point, a gold guard, a grip
            tip = Add(h, wd, 0.95f * W);
            const Vec side = Dir(hand.angle + P.weaponTurn - P.fall + 1.57f);
            const Vec base = Add(h, wd, 0.07f * W);
            const float bw = 0.045f * W;
            const Vec shoulderOfPoint = Add(h, wd, 0.8f * W);
            if (P.trail != 0) {
                // the swing's streak behind the blade, fading back toward where it came from
                const Vec s = T(shoulder);
                for (int k = 1; k <= 6; ++k) {
                    const float a = (P.trail - P.frontShoulder) * float(k) / 6.0f;
                    const Vec t0 = Turn(T(base), s, -a), t1 = Turn(tip, s, -a);
                    Limb(streak, t0, t1, 0.06f * W,
                         kit::Rgba(230, 240, 255, uint8_t(110 - 15 * k)));
                }
            }
            std::vector<kit::Point> blade = {
                {Add(base, side, bw).x, Add(base, side, bw).y},
                {Add(shoulderOfPoint, side, bw * 0.8f).x, Add(shoulderOfPoint, side, bw * 0.8f).y},
                {tip.x, tip.y},
                {Add(shoulderOfPoint, side, -bw * 0.8f).x,
                 Add(shoulderOfPoint, side, -bw * 0.8f).y},
                {Add(base, side, -bw).x, Add(base, side, -bw).y}};
            kit::fill_polygon_aa(layer, blade, kit::Rgba::hex(0x9aa8bc));
            std::vector<kit::Point> edge = {
                {Add(base, side, bw).x, Add(base, side, bw).y},
                {Add(shoulderOfPoint, side, bw * 0.8f).x, Add(shoulderOfPoint, side, bw * 0.8f).y},
                {tip.x, tip.y},
                {base.x, base.y}};
            kit::fill_polygon_aa(layer, edge, kit::Rgba::hex(0xf0f6ff));
            Limb(layer, Add(h, wd, -0.08f * W), h, 0.05f * W, kit::Rgba::hex(0x3a2418));
            Limb(layer, Add(base, side, 0.12f * W), Add(base, side, -0.12f * W), 0.045f * W,
                 kit::Rgba::hex(0xd8a830));
            kit::fill_circle_aa(layer, Add(h, wd, -0.09f * W).x, Add(h, wd, -0.09f * W).y,
                                0.035f * W, kit::Rgba::hex(0xd8a830));
            break;
        }
        case Weapon::Claws:
            for (int i = -1; i <= 1; ++i) {
                const Vec d = Dir(hand.angle + P.weaponTurn - P.fall + 0.25f * float(i));
                Limb(layer, h, Add(h, d, 0.14f * W), 0.018f * W + 0.6f, kit::Rgba::hex(0xe8e8f0));
            }
            break;
        case Weapon::Axe: {
            tip = Add(h, wd, 0.55f * W);
            Limb(layer, Add(h, wd, -0.15f * W), tip, 0.05f * W, kit::Rgba::hex(0x5a3a1c));
            const Vec side = Dir(hand.angle + P.weaponTurn - P.fall + 1.57f);
            const Vec a = Add(tip, wd, -0.16f * W);
            std::vector<kit::Point> blade = {
                {a.x, a.y},
                {tip.x, tip.y},
                {Add(tip, side, 0.22f * W).x, Add(tip, side, 0.22f * W).y},
                {Add(a, side, 0.26f * W).x, Add(a, side, 0.26f * W).y}};
            kit::fill_polygon_aa(layer, blade, L.metal);
            break;
        }
    }
    if (P.flash > 0) {
        kit::fill_circle_aa(layer, tip.x, tip.y, P.flash, kit::Rgba(255, 200, 60, 230));
        kit::fill_circle_aa(layer, tip.x, tip.y, P.flash * 0.55f, kit::Rgba(255, 255, 210, 255));
    }
    if (finish) {
        kit::shade_volume(layer, -0.7f, -0.8f, 0.3f);
        kit::outline(layer, L.line);
    }
    kit::blit(img, streak, 0, 0);
    kit::blit(img, layer, 0, 0);
}

std::vector<kit::Image> MirrorAll(const std::vector<kit::Image>& cels) {
    std::vector<kit::Image> out;
    for (const auto& c : cels) out.push_back(kit::mirror_x(c));
    return out;
}

}  // namespace varkon_gen
