// The walking characters: the hero's two 18-cel sheets, the soldier, the attacker, the flyer and
// the boss.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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

// Enemy pictures are drawn in the actor's own space: the canvas point (kMargin, kMargin) is the
// actor's x, y, and the canvas is as wide as the hit box (50) plus both margins, so mirroring it
// turns the figure about the middle of its hit box.
constexpr int kMargin = 160;
constexpr int kHitW = 50;

kit::Image ActorCanvas() {
    return kit::Image(2 * kMargin + kHitW, 2 * kMargin + 100);
}

// Where the game draws a picture, relative to the actor's x, y: facing right and facing left.
struct Place {
    int dxR = 0, dyR = 0, dxL = 0, dyL = 0;
};
constexpr Place Both(int dx, int dy) {
    return {dx, dy, dx, dy};
}

// The picture the game draws at (x + dx, y + dy): the canvas from that point to the figure's far
// corner.
kit::Image CutAt(const kit::Image& canvas, int dx, int dy) {
    const int x0 = kMargin + dx, y0 = kMargin + dy;
    const kit::Box b = kit::opaque_bounds(canvas);
    return canvas.crop(x0, y0, std::max(1, b.x + b.w - x0), std::max(1, b.y + b.h - y0));
}

// The solid part of a canvas (faint edge pixels do not count), in actor space.
kit::Box SolidBounds(const kit::Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.at(x, y).a > 96)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {x0 - kMargin, y0 - kMargin, x1 - x0 + 1, y1 - y0 + 1};
}

// One picture of an animation: drawn facing right in actor space, moved right by shift and
// made smaller by scale when it has to be.
struct Frame {
    std::string name;
    Place at;
    std::function<kit::Image(float shift, float scale)> draw;
};

// The common shift that keeps every frame of an animation inside its pictures at this scale: in
// both facings a figure must stay right of and below the point the game draws its picture at.
// inPlace: the left-facing picture is the right-facing one mirrored in itself (see Character).
std::optional<float> FitShift(const std::vector<Frame>& frames, float scale, bool inPlace) {
    float lo = -1e9f, hi = 1e9f;
    for (const Frame& fr : frames) {
        const kit::Box b = SolidBounds(fr.draw(0, scale));
        lo = std::max(lo, float(fr.at.dxR - b.x));
        if (!inPlace) hi = std::min(hi, float(kHitW - 1 - fr.at.dxL - (b.x + b.w - 1)));
        if (b.y < std::max(fr.at.dyR, fr.at.dyL)) return std::nullopt;
    }
    if (lo > hi) return std::nullopt;
    return std::clamp(0.0f, lo, hi);
}

// One character's pictures. Every animation is moved by as little as keeps it whole, and all are
// drawn at one scale (the largest at which every one fits), so the figure neither loses a limb nor
// changes size from one animation to the next.
class Character {
  public:
    Character(Output& out, std::string group, std::string stem, Format format)
        : out_(out), group_(std::move(group)), stem_(std::move(stem)), format_(format) {}
    // own: a pose that hides the figure's size (kneeling, crouching) may be drawn smaller on its
    // own rather than making every other picture smaller.
    void Add(std::vector<Frame> frames, bool own = false) {
        animations_.push_back({std::move(frames), own});
    }
    // A figure wider than its hit box cannot turn about the box's middle and stay right of the
    // point it is drawn at: its left-facing picture is then its right-facing one mirrored in
    // itself, so the box covers the figure's back facing right and its front facing left.
    void TurnInPlace() { inPlace_ = true; }
    // Writes IMAGE_<stem>_<name> (facing right) and IMAGE_<stem>_<name>_l (the mirror) for every
    // frame.
    void Write() {
        float scale = 1.0f;
        for (const auto& [frames, own] : animations_)
            while (!own && !FitShift(frames, scale, inPlace_)) {
                scale *= 0.97f;
                if (scale < 0.5f)
                    throw kit::Error(stem_ + "_" + frames[0].name +
                                     ": the figure does not fit its pictures");
            }
        for (const auto& [frames, own] : animations_) {
            float s = scale;
            std::optional<float> shift;
            while (!(shift = FitShift(frames, s, inPlace_))) s *= 0.99f;
            for (const Frame& fr : frames) {
                const kit::Image canvas = fr.draw(*shift, s);
                const std::string base = stem_ + "_" + fr.name;
                out_.Picture(group_, "IMAGE_" + base, base, CutAt(canvas, fr.at.dxR, fr.at.dyR),
                             format_);
                out_.Picture(group_, "IMAGE_" + base + "_l", base + "_l",
                             inPlace_ ? kit::mirror_x(CutAt(canvas, fr.at.dxR, fr.at.dyR))
                                      : CutAt(kit::mirror_x(canvas), fr.at.dxL, fr.at.dyL),
                             format_);
            }
        }
    }

  private:
    Output& out_;
    std::string group_, stem_;
    Format format_;
    struct Animation {
        std::vector<Frame> frames;
        bool own;
    };
    std::vector<Animation> animations_;
    bool inPlace_ = false;
};

// A figure whose pose is given in actor space (feet usually at (25, hit box height)).
kit::Image Figure(const Look& look, Pose pose) {
    kit::Image img = ActorCanvas();
    pose.fx += kMargin;
    pose.fy += kMargin;
    DrawFigure(img, look, pose);
    return img;
}

Frame Posed(const std::string& name, Place at, const Look& look, const Pose& pose) {
    return {name, at, [look, pose](float shift, float scale) {
                Look l = look;
                l.height *= scale;
                Pose p = pose;
                p.fx += shift;
                return Figure(l, p);
            }};
}

kit::Image HeroCel(const Look& look, const Pose& pose) {
    kit::Image img(110, 130);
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
    gun.reach = 0.65f;  // the muzzle ends inside the cel, where the game puts the flash
    sword.weapon = Weapon::Sword;
    sword.reach = 0.5f;
    for (int i = 0; i < 4; ++i) {  // 0..3 walking, 4 standing (also the cycle's fifth picture)
        Pose p = Walk(fx, fy, i + 1, 5);  // a five-picture stride whose last picture is the stance
        p.frontShoulder = 0.75f;
        p.frontElbow = 0.55f;
        p.weaponTurn = -0.2f;
        cels.push_back(HeroCel(gun, p));
    }
    {
        Pose p = Stand(fx, fy);
        p.frontShoulder = 0.7f;
        p.frontElbow = 0.7f;
        p.weaponTurn = -0.3f;
        cels.push_back(HeroCel(gun, p));
    }
    {  // 5: firing from the hip, the muzzle at (100, 59) where the game puts the flash and the shot
        Pose p = Stand(fx, fy);
        p.frontShoulder = 1.2f;
        p.frontElbow = 0.0f;
        p.backShoulder = 1.3f;
        p.backElbow = 0.3f;
        p.lean = -0.05f;
        cels.push_back(HeroCel(gun, p));
    }
    // 6..10: the blade from over the head down to the feet in front.
    const float swing[5] = {2.8f, 2.3f, 1.8f, 1.3f, 0.8f};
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
        if (i > 0) p.trail = swing[i - 1];
        cels.push_back(HeroCel(sword, p));
    }
    // 11..17: hit, stagger, fall on the back, lie still.
    for (int i = 0; i < 7; ++i) {
        const float t = float(i) / 6.0f;
        // The slide keeps the falling body inside its cel; lying, the knees stay up a little.
        Pose p = Stand(fx + 44 * t + (i == 5 ? 3 : 0), fy);
        p.fall = 1.5f * t * std::sqrt(t);
        p.crouch = 0.8f * t;
        p.frontKnee = 0.6f * (1 - t) + 0.2f + 0.4f * t;
        p.backKnee = 0.25f + 0.5f * t;
        p.frontHip = 0.5f * std::sin(t * kPi) + 0.4f * t;
        p.frontShoulder = -0.8f * (1 - t) + 0.3f * t;
        p.backShoulder = 0.6f * t;
        p.frontElbow = 0.3f;
        p.weaponTurn = 0.8f;
        p.eyesShut = i >= 5;
        if (i == 6) p.frontKnee = 1.3f, p.backKnee = 1.1f, p.fx += 4;
        cels.push_back(HeroCel(gun, p));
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
    l.height = 82;
    l.weapon = Weapon::Flamer;
    l.reach = 0.8f;
    l.helmet = true;
    return l;
}

void WriteSoldier(Output& out) {
    const Look look = SoldierLook();
    const std::string G = "Level1";
    Character ch(out, G, "DP", Format::Tga);
    // Walking with the flamer held slanting down across the body, so it stays over the hit box.
    std::vector<Frame> walk;
    for (int i = 0; i < 4; ++i) {
        Pose p = Walk(25, 90, i, 4, 0.32f);
        p.backShoulder *= 0.6f;
        p.frontShoulder = 0.2f;
        p.frontElbow = 0.6f;
        p.weaponTurn = -0.45f;
        walk.push_back(Posed("w" + std::to_string(i + 1), Both(0, 0), look, p));
    }
    ch.Add(walk);
    {  // f1: nozzle up, fire climbing above the helmet
        Pose p = Stand(25, 90);
        p.frontShoulder = 2.75f;
        p.frontElbow = 0.15f;
        p.weaponTurn = 0.1f;
        p.flash = 9;
        ch.Add({Posed("f1", Both(0, -50), look, p)});
    }
    {  // f2: lowering
        Pose p = Stand(25, 90);
        p.frontShoulder = 2.2f;
        p.frontElbow = 0.9f;
        p.weaponTurn = -0.5f;
        p.flash = 6;
        ch.Add({Posed("f2", Both(0, -30), look, p)});
    }
    {  // f3: kneeling, the jet leaving level to the front
        Pose p = Stand(18, 90);
        p.crouch = 1.0f;
        p.frontHip = 1.4f;
        p.frontKnee = 1.5f;
        p.backHip = -0.2f;
        p.backKnee = 1.8f;
        p.lean = -0.1f;
        p.frontShoulder = 0.5f;
        p.frontElbow = 2.0f;
        p.weaponTurn = 0.1f;
        p.flash = 5;
        ch.Add({Posed("f3", Both(0, 33), look, p)}, true);
    }
    {  // c1: the butt drawn back behind him
        Pose p = Stand(25, 90);
        p.lean = -0.15f;
        p.frontShoulder = -0.9f;
        p.frontElbow = 0.4f;
        p.weaponTurn = kPi;
        ch.Add({Posed("c1", {-50, 0, 0, 0}, look, p)});
    }
    {  // c2: the flamer brought down from over the head
        Pose p = Stand(25, 90);
        p.lean = 0.1f;
        p.frontShoulder = 2.9f;
        p.frontElbow = 0.2f;
        p.weaponTurn = kPi * 0.95f;
        p.frontHip = 0.3f;
        ch.Add({Posed("c2", Both(0, -25), look, p)});
    }
    {  // c3: a swing behind
        Pose p = Stand(25, 90);
        p.lean = -0.35f;
        p.frontShoulder = -1.6f;
        p.frontElbow = 0.0f;
        p.weaponTurn = kPi;
        p.backHip = -0.6f;
        ch.Add({Posed("c3", {-80, -10, 0, -10}, look, p)});
    }
    // Hit: thrown back, falling, lying. Each picture is drawn further left and lower.
    const int dx[4] = {0, -10, -20, -30}, dy[4] = {0, 5, 15, 20};
    const float falls[4] = {0.3f, 0.75f, 1.2f, 1.52f}, slide[4] = {18, 30, 42, 52};
    for (int k = 0; k < 4; ++k) {
        const float t = float(k + 1) / 4.0f;
        Pose p = Stand(25 + slide[k], 89);
        p.fall = falls[k];
        p.crouch = 0.3f * t;
        p.frontShoulder = -0.3f - 0.5f * t;
        p.backShoulder = 0.4f * t;
        p.frontElbow = 0.3f;
        p.weaponTurn = 0.4f;
        p.eyesShut = k >= 2;
        ch.Add({Posed("die" + std::to_string(k + 1), Both(dx[k], dy[k]), look, p)});
    }
    ch.Write();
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
    Character ch(out, G, "Ele", Format::Gif);
    std::vector<Frame> walk;
    for (int i = 0; i < 4; ++i) {
        Pose p = Walk(25, 75, i, 4, 0.45f);
        p.lean = 0.2f;
        p.backShoulder *= 0.6f;
        p.frontShoulder = 0.3f;
        p.frontElbow = 0.6f;
        walk.push_back(Posed("w" + std::to_string(i + 1), Both(0, 0), look, p));
    }
    ch.Add(walk);
    {  // c1: crouched, ready
        Pose p = Stand(22, 75);
        p.crouch = 0.5f;
        p.lean = 0.3f;
        p.frontHip = 0.7f;
        p.frontKnee = 1.1f;
        p.backHip = -0.2f;
        p.backKnee = 0.9f;
        p.frontShoulder = 0.2f;
        p.frontElbow = 1.2f;
        ch.Add({Posed("c1", Both(0, 0), look, p)}, true);
    }
    {  // c2: claws pulled back
        Pose p = Stand(28, 75);
        p.lean = -0.1f;
        p.frontShoulder = -0.9f;
        p.frontElbow = 1.2f;
        p.weaponTurn = 0.4f;
        ch.Add({Posed("c2", Both(0, -6), look, p)});
    }
    {  // c3: the leap
        Pose p = Stand(28, 67);
        p.lean = 0.5f;
        p.frontHip = 1.2f;
        p.frontKnee = 1.5f;
        p.backHip = -0.8f;
        p.backKnee = 0.5f;
        p.frontShoulder = 2.4f;
        p.backShoulder = 2.0f;
        p.frontElbow = -0.3f;
        ch.Add({Posed("c3", {-20, -17, -15, -17}, look, p)});
    }
    {  // c4: the lunge, claws far in front
        Pose p = Stand(25, 74);
        p.lean = 0.9f;
        p.crouch = 0.7f;
        p.frontHip = 1.1f;
        p.frontKnee = 1.2f;
        p.backHip = -0.9f;
        p.backKnee = 0.2f;
        p.frontShoulder = 1.75f;
        p.frontElbow = 0.0f;
        p.backShoulder = -0.6f;
        ch.Add({Posed("c4", {-30, 16, -60, 16}, look, p)});
    }
    // Hit: knocked back, down on the ground, lying flat.
    const Place at[3] = {{-13, 6, 0, 6}, {-13, 45, -29, 45}, {-13, 59, -36, 59}};
    const float falls[3] = {0.45f, 1.3f, 1.55f}, feet[3] = {30, 45, 48};
    for (int k = 0; k < 3; ++k) {
        Pose p = Stand(feet[k], 74);
        p.fall = falls[k];
        p.crouch = 0.2f;
        p.frontShoulder = k == 0 ? -0.5f : -0.15f;
        p.backShoulder = k == 0 ? 0.8f : 0.15f;
        p.frontElbow = 0.1f;
        p.backElbow = 0.1f;
        p.weaponTurn = 0.0f;
        p.eyesShut = k > 0;
        Look flat = look;
        if (k > 0) flat.height = 62, flat.bulk = 0.75f;
        ch.Add({Posed("die" + std::to_string(k + 1), at[k], flat, p)});
    }
    ch.Write();
}

// ---- flyer (Grif) --------------------------------------------------------------------------
// A winged lion-bird: body, head with beak, tail, two wings at the given beat angle.
kit::Image Griffin(float bx, float by, float wing, bool talons, bool hurt, float tilt,
                   float scale) {
    kit::Image img = ActorCanvas();
    bx += kMargin;
    by += kMargin;
    // A dying flyer keeps its colours, dulled.
    const kit::Rgba fur = kit::shade(kit::Rgba::hex(0xc89038), hurt ? -0.3f : 0.0f);
    const kit::Rgba feather = kit::shade(kit::Rgba::hex(0xf0e0b0), hurt ? -0.25f : 0.0f);
    const kit::Rgba dark = kit::Rgba::hex(0x3a2410);
    auto rot = [&](float x, float y) {
        const float s = std::sin(tilt), c = std::cos(tilt);
        return kit::Point{bx + scale * (x * c - y * s), by + scale * (x * s + y * c)};
    };
    // far wing
    {
        const float a = wing;
        std::vector<kit::Point> p = {rot(-6, -10), rot(10, -12),
                                     rot(-18 + 30 * std::cos(a), -12 - 34 * std::sin(a)),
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
        for (int c = -1; c <= 1; ++c)
            kit::line_aa(img, b.x, b.y, b.x + 5 + 2 * c, b.y + 4 + 2 * float(c), 1.5f, dark);
    }
    // body
    const kit::Point body = rot(0, 0);
    kit::fill_ellipse_aa(img, body.x, body.y, 22, 13, fur);
    // head and beak
    const kit::Point head = rot(22, -14);
    kit::fill_circle_aa(img, head.x, head.y, 10, feather);
    std::vector<kit::Point> beak = {rot(29, -18), rot(42, -11), rot(29, -8)};
    kit::fill_polygon_aa(img, beak, kit::Rgba::hex(0xf0b020));
    kit::fill_circle_aa(img, rot(25, -17).x, rot(25, -17).y, 2,
                        hurt ? kit::kWhite : kit::Rgba::hex(0xd02010));
    // near wing
    {
        const float a = wing + 0.2f;
        std::vector<kit::Point> p = {rot(-4, -6), rot(12, -8),
                                     rot(-10 + 34 * std::cos(a), -8 - 38 * std::sin(a)),
                                     rot(-30 + 16 * std::cos(a), -6 - 32 * std::sin(a))};
        kit::fill_polygon_aa(img, p, feather);
        for (int i = 1; i < 4; ++i) {
            const float t = float(i) / 4.0f;
            const kit::Point a0 = rot(-4 + 16 * t, -6 - 2 * t);
            const kit::Point a1 =
                rot((-10 + 34 * std::cos(a)) * (1 - t) + (-30 + 16 * std::cos(a)) * t,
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
    Character ch(out, G, "Grif", Format::Png);
    // The body trails behind the hit box and the head is over its front, as the game draws
    // the flyer 45 pixels left of its place when it faces right.
    const float beats[3] = {1.1f, 0.2f, -0.7f};
    std::vector<Frame> fly;
    for (int i = 0; i < 3; ++i)
        fly.push_back({"f" + std::to_string(i + 1),
                       {-45, 0, 0, 0},
                       [beat = beats[i]](float shift, float scale) {
                           return Griffin(8 + shift, 45, beat, false, false, 0, 0.85f * scale);
                       }});
    ch.Add(fly);
    ch.Add({{"h1", {-45, 0, -60, 16}, [](float shift, float scale) {
                 return Griffin(30 + shift, 60, 0.9f, true, false, 0.35f, 0.95f * scale);
             }}});
    ch.Add({{"die", {-58, 6, 0, 6}, [](float shift, float scale) {
                 return Griffin(-5 + shift, 42, -0.4f, false, true, 2.6f, 0.85f * scale);
             }}});
    ch.Write();
}

// ---- boss (Ke) -----------------------------------------------------------------------------
// His hit box is no taller than the soldier's, so he is a hulking brute bent low under his own
// weight: nearly three hero-widths long, humped shoulders in spiked armour, a horned helm, tusks
// and a great axe. Drawn facing right in actor space, the feet on the box's floor (y 75).
struct BrutePose {
    float step = 0;      // walking phase, radians
    float arm = 0.3f;    // front shoulder from straight down, + forward
    float elbow = 0.3f;  // forearm bend
    float axe = -2.3f;   // axe handle relative to the forearm
    float backArm = -0.2f;
    float bob = 0;    // body raised (+) or lowered (-)
    float kneel = 0;  // 0 standing .. 1 on his knees
    int lying = 0;    // 0 up, 1 down on the ground, 2 flat and still
    bool eyesShut = false;
};

kit::Image Brute(const BrutePose& P, float shift, float scale) {
    if (P.lying) {
        // Fallen, he is his kneeling self pressed flat onto the ground line.
        BrutePose k = P;
        k.lying = 0;
        k.kneel = 1;
        k.arm = 1.4f, k.elbow = 0.1f, k.axe = 1.2f;
        const kit::Image up = Brute(k, shift + 10, scale);
        kit::Image flat = ActorCanvas();
        const float f = P.lying == 1 ? 0.42f : 0.24f;
        const int feet = kMargin + 75;
        for (int y = 0; y < flat.height; ++y) {
            const int sy = feet - int(float(feet - y) / f);
            if (sy >= 0 && sy < up.height)
                for (int x = 0; x < flat.width; ++x) flat.at(x, y) = up.at(x, sy);
        }
        return flat;
    }
    kit::Image img = ActorCanvas();
    const float ox = kMargin + shift, oy = kMargin + 75;
    // local coordinates: x forward from the actor's x, y up from his feet
    auto at = [&](float x, float y) { return kit::Point{ox + scale * x, oy - scale * y}; };
    auto limb = [&](kit::Point a, kit::Point b, float w, kit::Rgba c) {
        kit::line_aa(img, a.x, a.y, b.x, b.y, w * scale, c);
    };
    const float down = P.lying == 2 ? 1.0f : P.lying == 1 ? 0.8f : 0.0f;
    const float lift = P.bob - 14 * P.kneel - 56 * down;
    const float sq = 1.0f - 0.62f * down;  // a body on the ground is seen flattened
    auto blob = [&](float cx, float cy, float rx, float ry, float turn, kit::Rgba c) {
        std::vector<kit::Point> pts;
        for (int i = 0; i < 28; ++i) {
            const float a = float(i) * 2 * kPi / 28;
            const float x = rx * std::cos(a), y = ry * sq * std::sin(a);
            pts.push_back(at(cx + x * std::cos(turn) - y * std::sin(turn),
                             cy + x * std::sin(turn) + y * std::cos(turn)));
        }
        kit::fill_polygon_aa(img, pts, c);
    };
    const kit::Rgba hide = kit::Rgba::hex(0x6e8c48), hideDark = kit::Rgba::hex(0x4a6030),
                    iron = kit::Rgba::hex(0x7a848e), ironDark = kit::Rgba::hex(0x4a525a),
                    cloth = kit::Rgba::hex(0x8a1616), clothDark = kit::Rgba::hex(0x560c0c),
                    bone = kit::Rgba::hex(0xe8dcc0), boot = kit::Rgba::hex(0x221a18),
                    wood = kit::Rgba::hex(0x5a3a1c);
    auto body = [&](float x, float y) { return at(x, 75 - (75 - y) * sq + lift); };
    const float hump = P.lying ? 0 : 1;

    if (P.lying == 0) {
        // the back leg and arm, in shade
        const float s = std::sin(P.step);
        const kit::Point hip = body(42, 40), knee = at(30 + 8 * s, 20 - 6 * P.kneel),
                         foot = at(36 + 12 * s, 4);
        limb(hip, knee, 17, kit::shade(cloth, -0.5f));
        limb(knee, foot, 15, kit::shade(boot, -0.2f));
        limb(foot, at(48 + 12 * s, 2), 11, boot);
        const kit::Point sh = body(82, 50);
        const kit::Point el = {sh.x + 22 * scale * std::sin(P.backArm),
                               sh.y + 22 * scale * std::cos(P.backArm)};
        limb(sh, el, 14, hideDark);
        limb(el,
             {el.x + 18 * scale * std::sin(P.backArm + 0.4f),
              el.y + 18 * scale * std::cos(P.backArm + 0.4f)},
             12, hideDark);
    }
    // the cape hanging off the hump, ragged at the hem
    {
        std::vector<kit::Point> cape = {body(86, 60), body(40, 66 * hump + 30 * (1 - hump))};
        for (int i = 0; i <= 6; ++i)
            cape.push_back(body(2 + 6.0f * float(i), (i % 2 ? 14.0f : 8.0f) + 24 * down));
        cape.push_back(body(54, 30));
        kit::fill_polygon_aa(img, cape, clothDark);
    }
    // the body: heavy hips, a humped back rising to the shoulders, a breastplate, a belt of
    // iron plates
    blob(48, 34, 30, 17, -0.15f, cloth);
    blob(76, 46, 38, 20 * hump + 10, 0.28f, hideDark);
    blob(88, 36, 20, 13, 0.35f, hide);
    // overlapping iron plates over the hump, a ridge of spikes along their tops
    for (int i = 0; i < 3; ++i) {
        const float cx = 52 + 15.0f * float(i), cy = 50 + 4.0f * float(i) * hump;
        blob(cx, cy, 17, 12 * hump + 5, 0.3f, i % 2 ? iron : ironDark);
        blob(cx - 2, cy + 3 * hump, 10, 5 * hump + 2, 0.3f, kit::shade(iron, 0.3f));
        if (P.lying == 0) {
            const kit::Point t = body(cx - 2, cy + 12 + 2 * float(i));
            std::vector<kit::Point> spike = {{t.x - 4 * scale, t.y + 3 * scale},
                                             {t.x - 2 * scale, t.y - 9 * scale},
                                             {t.x + 4 * scale, t.y + 3 * scale}};
            kit::fill_polygon_aa(img, spike, bone);
        }
    }
    for (int i = 0; i < 5; ++i) blob(34 + 9.0f * float(i), 28, 5, 6, 0, i % 2 ? ironDark : iron);
    if (P.lying == 0) {
        // the front leg
        const float s = -std::sin(P.step);
        const kit::Point hip = body(58, 36), knee = at(72 + 8 * s, 20 - 8 * P.kneel),
                         foot = at(66 + 12 * s, 4);
        limb(hip, knee, 19, cloth);
        limb(knee, foot, 16, boot);
        limb(foot, at(80 + 12 * s, 2), 12, boot);
        limb(knee, {knee.x + 2, knee.y - 1}, 12, iron);  // knee guard
    }
    // the head, low and forward: horned helm, glowing eyes, tusks
    {
        const kit::Point h = body(114, 40 - 6 * P.kneel);
        const float r = 13 * scale;
        kit::fill_ellipse_aa(img, h.x + 2 * scale, h.y + 2 * scale, r * 1.1f,
                             r * (0.5f + 0.5f * sq), hide);
        kit::fill_ellipse_aa(img, h.x + 9 * scale, h.y + 6 * scale, r * 0.55f, r * 0.45f,
                             kit::shade(hide, -0.2f));  // the jaw
        kit::fill_ellipse_aa(img, h.x - 2 * scale, h.y - 5 * scale, r * 1.1f, r * 0.7f, iron);
        kit::fill_rect(img, int(h.x - r), int(h.y - 2 * scale), int(1.8f * r), int(3 * scale),
                       ironDark);
        for (float side : {-1.0f, 1.0f}) {
            const float bx = h.x + side * 7 * scale - 3 * scale, by = h.y - 10 * scale;
            std::vector<kit::Point> horn = {{bx - 3 * scale, by},
                                            {bx + side * 4 * scale + 8 * scale, by - 9 * scale},
                                            {bx + 3 * scale, by + 1 * scale}};
            kit::fill_polygon_aa(img, horn, bone);
        }
        if (P.eyesShut)
            kit::line_aa(img, h.x + 4 * scale, h.y + 1 * scale, h.x + 9 * scale, h.y + 1 * scale,
                         1.5f, kit::kBlack);
        else
            kit::fill_circle_aa(img, h.x + 7 * scale, h.y + 1 * scale, 2.4f * scale,
                                kit::Rgba::hex(0xffe040));
        std::vector<kit::Point> tusk = {{h.x + 6 * scale, h.y + 7 * scale},
                                        {h.x + 14 * scale, h.y + 1 * scale},
                                        {h.x + 10 * scale, h.y + 9 * scale}};
        kit::fill_polygon_aa(img, tusk, bone);
    }
    // the front arm and the axe
    {
        const kit::Point sh = body(92, 50);
        float arm = P.arm, elbow = P.elbow, axe = P.axe;
        if (P.lying) arm = 1.45f, elbow = 0.1f, axe = 1.4f;
        const float upper = 24 * scale, fore = 22 * scale;
        const float armSq = P.lying ? sq * 1.6f : 1.0f;
        const kit::Point el = {sh.x + upper * std::sin(arm), sh.y + upper * std::cos(arm) * armSq};
        const kit::Point fist = {el.x + fore * std::sin(arm + elbow),
                                 el.y + fore * std::cos(arm + elbow) * armSq};
        const float a = arm + elbow + axe;
        const kit::Point butt = {fist.x - 14 * scale * std::sin(a),
                                 fist.y - 14 * scale * std::cos(a) * armSq};
        const kit::Point head = {fist.x + 46 * scale * std::sin(a),
                                 fist.y + 46 * scale * std::cos(a) * armSq};
        limb(butt, head, 5, wood);
        // a broad crescent blade on the side the blow cuts with
        const float side = a + kPi / 2;
        const float flat = P.lying ? 0.35f : 1.0f;  // a dropped axe lies on its side
        auto P2 = [&](float u, float v0) {
            const float v = v0 * flat;
            return kit::Point{head.x + scale * (u * std::sin(a) + v * std::sin(side)),
                              head.y + scale * (u * std::cos(a) + v * std::cos(side))};
        };
        std::vector<kit::Point> blade = {P2(-12, 0), P2(3, 0), P2(10, 15), P2(-2, 22), P2(-18, 15)};
        kit::fill_polygon_aa(img, blade, kit::Rgba::hex(0xa8b2bc));
        kit::line_aa(img, P2(10, 15).x, P2(10, 15).y, P2(-2, 22).x, P2(-2, 22).y, 2 * scale,
                     kit::Rgba::hex(0xf0f6ff));
        kit::line_aa(img, P2(-2, 22).x, P2(-2, 22).y, P2(-18, 15).x, P2(-18, 15).y, 2 * scale,
                     kit::Rgba::hex(0xf0f6ff));
        kit::fill_circle_aa(img, head.x, head.y, 3 * scale, ironDark);
        limb(sh, el, 18, hide);
        limb(el, fist, 15, hide);
        limb(el, {(el.x + fist.x) / 2, (el.y + fist.y) / 2}, 15, ironDark);  // bracer
        kit::fill_circle_aa(img, fist.x, fist.y, 8 * scale, hideDark);
        // the spiked shoulder plate
        kit::fill_ellipse_aa(img, sh.x, sh.y, 15 * scale, 11 * scale, iron);
        kit::fill_ellipse_aa(img, sh.x - 3 * scale, sh.y - 3 * scale, 9 * scale, 6 * scale,
                             kit::shade(iron, 0.35f));
        for (int k = 0; k < 3; ++k) {
            const float sx = sh.x - 10 * scale + 9 * scale * float(k);
            std::vector<kit::Point> spike = {{sx - 3 * scale, sh.y - 6 * scale},
                                             {sx - 1 * scale, sh.y - 16 * scale},
                                             {sx + 3 * scale, sh.y - 7 * scale}};
            kit::fill_polygon_aa(img, spike, bone);
        }
    }
    kit::shade_volume(img, -0.6f, -0.8f, 0.3f);
    kit::outline(img, kit::Rgba::hex(0x100404));
    return img;
}

Frame Brutal(const std::string& name, Place at, BrutePose pose) {
    return {name, at, [pose](float shift, float scale) { return Brute(pose, shift, scale); }};
}

void WriteBoss(Output& out) {
    Character ch(out, "Level3", "Ke", Format::Tga);
    ch.TurnInPlace();
    std::vector<Frame> walk;
    for (int i = 0; i < 5; ++i) {
        BrutePose p;
        p.step = float(i) * kPi / 2;
        p.bob = 2 * std::fabs(std::cos(p.step));
        p.backArm = -0.2f + 0.4f * std::sin(p.step);
        p.arm = 0.2f - 0.2f * std::sin(p.step);
        walk.push_back(Brutal("w" + std::to_string(i + 1), Both(0, 0), p));
    }
    ch.Add(walk);
    {  // c1: the axe drawn far back; c2: the sweep along the ground in front
        BrutePose p;
        p.arm = -1.1f, p.elbow = 0.4f, p.axe = -1.6f, p.backArm = 0.5f;
        BrutePose q;
        q.arm = 1.35f, q.elbow = 0.05f, q.axe = -1.5f, q.bob = -2, q.step = 0.6f;
        ch.Add({Brutal("c1", Both(0, 0), p), Brutal("c2", Both(0, -6), q)});
    }
    {  // the blow: raised behind the shoulder, swung over, slammed down in front
        BrutePose a, b, c;
        a.arm = -0.9f, a.elbow = 1.2f, a.axe = -2.8f;
        b.arm = 2.2f, b.elbow = -0.2f, b.axe = -0.9f, b.bob = 3;
        c.arm = 1.0f, c.elbow = 0.2f, c.axe = -0.1f, c.bob = -3, c.step = 0.8f;
        ch.Add({Brutal("ac1", Both(0, 0), a), Brutal("ac2", Both(0, -6), b),
                Brutal("ac3", Both(0, -6), c)});
    }
    // Dying: down on his knees, then on the ground, then flat and still.
    const Place at[3] = {{-13, 6, 0, 6}, {-13, 45, -29, 45}, {-13, 59, -36, 59}};
    BrutePose d1, d2, d3;
    d1.kneel = 1, d1.arm = 0.6f, d1.elbow = 0.2f, d1.axe = 0.9f, d1.eyesShut = true;
    d2.lying = 1, d2.eyesShut = true;
    d3.lying = 2, d3.eyesShut = true;
    ch.Add({Brutal("die1", at[0], d1)}, true);
    ch.Add({Brutal("die2", at[1], d2)}, true);
    ch.Add({Brutal("die3", at[2], d3)}, true);
    ch.Write();
}

}  // namespace

void WriteCharacters(Output& out) {
    const std::vector<kit::Image> right = HeroCels();
    out.Picture("General", "IMAGE_Vk_r", "vk_r", kit::make_sheet(right, kit::SheetLayout::Row),
                Format::Png, 18);
    out.Picture("General", "IMAGE_Vk_l", "vk_l",
                kit::make_sheet(MirrorAll(right), kit::SheetLayout::Row), Format::Png, 18);
    WriteSoldier(out);
    WriteAttacker(out);
    WriteFlyer(out);
    WriteBoss(out);
}

}  // namespace varkon_gen
