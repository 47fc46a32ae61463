// Man, monster, tiles with borders, bushes, tree, particles, sky and aim mark.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "kit/rng.h"

namespace zgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const kit::Rgba kInk{24, 18, 14, 230};

// ---- the man (faces right; body centre at 32, 32; feet at 50) -------------------------
const Col kSkin = hex(0xe2a878), kJacket = hex(0x56703a), kPants = hex(0x3c4862),
          kBoot = hex(0x2c231c), kBelt = hex(0x6a4420), kHelmet = hex(0x44542e),
          kMetal = hex(0x4a4e56), kWood = hex(0x7a4e28);

struct Leg {
    float kx, ky, ax, ay;  // knee and ankle
};

Leg LegPose(float hx, float hy, float thigh, float bend) {
    const float kx = hx + 7.5f * std::sin(thigh), ky = hy + 7.5f * std::cos(thigh);
    const float s = thigh - bend;
    return {kx, ky, kx + 7.5f * std::sin(s), ky + 7.5f * std::cos(s)};
}

void DrawLeg(Canvas& c, float hx, float hy, const Leg& l, float shade) {
    c.limb(hx, hy, l.kx, l.ky, 3.3f, 2.8f, lit(kPants, shade));
    c.limb(l.kx, l.ky, l.ax, l.ay, 2.7f, 2.3f, lit(kPants, shade));
    c.limb(l.ax - 0.5f, l.ay + 0.3f, l.ax + 3.2f, l.ay + 1.0f, 2.3f, 1.9f, lit(kBoot, shade));
}

kit::Image ManBody(bool running, float phase) {
    Canvas c(64, 64);
    float t1, b1, t2, b2;
    if (running) {
        t1 = 0.62f * std::sin(phase);
        b1 = 0.15f + 1.15f * std::max(0.f, std::cos(phase));
        t2 = 0.62f * std::sin(phase + kPi);
        b2 = 0.15f + 1.15f * std::max(0.f, std::cos(phase + kPi));
    } else {
        t1 = 0.16f, b1 = 0.08f, t2 = -0.14f, b2 = 0.02f;
    }
    float hy = 33;
    Leg front = LegPose(32, hy, t1, b1), back = LegPose(32, hy, t2, b2);
    const float lift = 48.0f - std::max(front.ay, back.ay);  // lowest ankle on the ground
    hy += lift;
    front = LegPose(32, hy, t1, b1);
    back = LegPose(32, hy, t2, b2);
    const float lean = running ? 2.0f : 0.3f;
    DrawLeg(c, 32, hy, back, 0.72f);
    c.ellipse(26.5f + lean * 0.4f, hy - 7, 3.2f, 5.2f, lit(kJacket, 0.7f));  // pack
    c.limb(32, hy - 1, 32 + lean, hy - 10, 5.2f, 6.0f, kJacket);
    c.limb(27.5f, hy, 36.5f, hy, 1.5f, 1.5f, kBelt, 0.2f);
    c.rect(31.2f, hy - 1.2f, 2.0f, 2.4f, hex(0xc8b060));
    DrawLeg(c, 32, hy, front, 1.0f);
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

kit::Image ManHead() {
    Canvas c(64, 38);
    c.limb(33.5f, 23, 33.5f, 29, 2.6f, 2.6f, lit(kSkin, 0.85f));
    c.ellipse(35, 19.5f, 5.8f, 6.3f, kSkin);
    c.ellipse(32.3f, 20.5f, 1.3f, 1.7f, lit(kSkin, 0.8f));   // ear
    c.ellipse(40.6f, 21.0f, 1.4f, 1.1f, lit(kSkin, 1.05f));  // nose
    c.circle(38.2f, 19.6f, 0.9f, hex(0x1a1410), 0);          // eye
    c.limb(36.8f, 17.6f, 39.8f, 17.9f, 0.45f, 0.45f, hex(0x3a2414), 0);
    c.fill(
        27, 9, 43, 18.2f,
        [](float x, float y) {
            const float u = (x - 34.6f) / 7.0f, v = (y - 17.5f) / 6.6f;
            return u * u + v * v <= 1 && y < 18.0f;
        },
        [](float x, float y) {
            return lit(kHelmet, 1.0f + 0.25f * ((34.6f - x) / 7 + (16 - y) / 6));
        });
    c.limb(29, 17.6f, 43.5f, 17.6f, 1.0f, 0.8f, lit(kHelmet, 0.8f));  // brim
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

kit::Image ManGun(bool firing) {
    Canvas c(64, 64);
    c.limb(31, 30, 37, 35.5f, 2.4f, 2.2f, lit(kJacket, 0.7f));  // far arm
    c.limb(37, 35.5f, 44, 32.8f, 2.1f, 1.9f, lit(kJacket, 0.7f));
    c.circle(44.4f, 32.6f, 1.7f, lit(kSkin, 0.75f));
    c.limb(26.5f, 33.5f, 35, 32.2f, 2.1f, 1.8f, kWood);  // stock
    c.fill(
        33, 30, 47, 34.2f,
        [](float x, float y) { return x >= 34 && x <= 46.5f && y >= 30.2f && y <= 34; },
        [](float, float y) { return lit(kMetal, 1.25f - (y - 30) * 0.12f); });
    c.limb(46, 31.6f, 53.5f, 31.6f, 1.05f, 0.95f, lit(kMetal, 0.9f));  // barrel
    c.polygon({39.5f, 33.8f, 42.5f, 33.8f, 43.5f, 38.5f, 40.8f, 38.8f},
              lit(kMetal, 0.7f));                          // magazine
    c.rect(44, 28.8f, 1.4f, 1.6f, lit(kMetal, 0.8f));      // sight
    c.limb(32, 29.5f, 35.8f, 35.5f, 2.7f, 2.4f, kJacket);  // near arm
    c.limb(35.8f, 35.5f, 40.5f, 34.2f, 2.3f, 2.0f, kJacket);
    c.circle(40.8f, 34.2f, 1.9f, kSkin);
    if (firing) {
        c.circle(56.5f, 31.6f, 4.2f, hex(0xffd040, 0.55f), 0);
        c.polygon({53.5f, 31.6f, 57, 28.6f, 58, 30.6f, 63, 31.6f, 58, 32.6f, 57, 34.8f},
                  hex(0xffe890));
        c.circle(55.5f, 31.6f, 1.6f, hex(0xffffff), 0);
    }
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

// ---- the monster (faces left; body centre at 42, 32; feet at 58) ----------------------
const Col kHide = hex(0x6f7f3c), kBelly = hex(0xb0a870), kSpike = hex(0x4a3626),
          kClaw = hex(0xeee4c8), kMouth = hex(0x5a1010), kEye = hex(0xffd020);

void MonsterLeg(Canvas& c, float hx, float hy, float phase, float shade) {
    const float thigh = 0.55f * std::sin(phase);
    const float lift = 2.5f * std::max(0.f, std::cos(phase));
    const float kx = hx - 6.5f * std::sin(thigh + 0.4f),
                ky = hy + 6.5f * std::cos(thigh + 0.4f) - lift;
    const float ax = kx + 5.5f, ay = ky + 5.5f - lift * 0.3f;
    const float fx = ax - 4.5f * std::cos(thigh * 0.5f), fy = 56.5f - lift;
    c.limb(hx, hy, kx, ky, 5.0f, 3.8f, lit(kHide, shade));
    c.limb(kx, ky, ax, ay, 3.6f, 2.6f, lit(kHide, shade));
    c.limb(ax, ay, fx, fy, 2.6f, 2.0f, lit(kHide, shade));
    c.limb(fx + 1, fy, fx - 4, fy + 1.0f, 1.6f, 0.7f, lit(kClaw, shade));
    c.limb(fx + 1, fy, fx - 3, fy - 0.8f, 1.3f, 0.6f, lit(kClaw, shade));
}

void MonsterArm(Canvas& c, float sx, float sy, float phase, float shade) {
    const float a = 0.45f * std::sin(phase);
    const float ex = sx - 5 * std::cos(a) - 1, ey = sy + 6 + 2 * std::sin(a);
    const float hx = ex - 6 * std::cos(a * 1.4f), hy = ey + 2.5f - 3 * std::sin(a);
    c.limb(sx, sy, ex, ey, 3.4f, 2.6f, lit(kHide, shade));
    c.limb(ex, ey, hx, hy, 2.5f, 2.0f, lit(kHide, shade));
    for (int k = 0; k < 3; ++k) {
        const float dy = float(k - 1) * 1.6f;
        c.limb(hx, hy + dy * 0.5f, hx - 3.2f, hy + dy + 0.8f, 0.9f, 0.35f, lit(kClaw, shade));
    }
}

kit::Image MonsterBody(float phase) {
    Canvas c(64, 64);
    const float bob = 0.8f * std::cos(2 * phase);
    const float sway = 2.0f * std::sin(phase);
    c.limb(54, 38 + bob, 62.5f, 44 + sway, 3.8f, 1.0f, lit(kHide, 0.9f));  // tail
    MonsterArm(c, 38, 33 + bob, phase + kPi, 0.68f);
    MonsterLeg(c, 47, 44 + bob, phase + kPi, 0.7f);
    c.ellipse(45, 36 + bob, 12.5f, 10.5f, kHide);
    c.ellipse(47, 29.5f + bob, 9.5f, 7.5f, kHide);  // hump
    c.ellipse(39.5f, 40 + bob, 7.0f, 5.5f, kBelly, 0.2f);
    for (int k = 0; k < 4; ++k) {
        const float x = 41 + 5.2f * float(k), y = 22.5f + bob + float(k * k) * 0.8f;
        c.polygon({x - 2.2f, y + 2.5f, x + 0.5f, y - 3.6f, x + 2.4f, y + 2.8f}, kSpike);
    }
    MonsterLeg(c, 47, 44 + bob, phase, 1.0f);
    MonsterArm(c, 36, 33 + bob, phase, 1.0f);
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

// jaw: opening in radians; lunge: head moved forward (left) in pixels.
kit::Image MonsterHead(float jaw, float lunge) {
    Canvas c(64, 64);
    const float dx = -lunge;
    const float hx = 25 + dx, hy = 31;  // jaw hinge
    const float up = jaw * 0.35f;
    const float ux = hx - 14 * std::cos(up), uy = hy - 2 - 14 * std::sin(up);
    const float la = 0.18f + jaw;
    const float lx = hx - 13 * std::cos(la), ly = hy + 13 * std::sin(la);
    c.limb(38, 31, 27 + dx, 28.5f, 5.8f, 5.2f, lit(kHide, 0.95f));  // neck
    if (jaw > 0.05f) c.polygon({hx + 1, hy - 1, ux + 1, uy + 1.5f, lx + 1, ly - 1}, kMouth);
    // Lower jaw with its teeth.
    c.limb(hx, hy, lx, ly, 3.4f, 2.2f, lit(kHide, 0.85f));
    for (int k = 1; k <= 4; ++k) {
        const float t = float(k) / 5.0f;
        const float x = hx + (lx - hx) * t, y = hy + (ly - hy) * t - 2.6f;
        c.polygon({x - 1.0f, y + 1.2f, x, y - 1.4f, x + 1.0f, y + 1.2f}, kClaw);
    }
    // Skull and snout with the upper teeth.
    for (int k = 1; k <= 5; ++k) {
        const float t = float(k) / 6.0f;
        const float x = hx + (ux - hx) * t, y = hy - 2 + (uy - hy + 2) * t + 2.8f;
        c.polygon({x - 1.0f, y - 1.2f, x, y + 1.7f, x + 1.0f, y - 1.2f}, kClaw);
    }
    c.limb(hx, hy - 3, ux, uy, 5.4f, 3.3f, kHide);
    c.ellipse(25 + dx, 26, 8.5f, 7.0f, kHide);
    c.limb(28 + dx, 21, 35 + dx, 13.5f, 2.1f, 0.5f, kClaw, 0.25f);  // horn
    c.limb(22 + dx, 20.5f, 26 + dx, 14, 1.6f, 0.4f, lit(kClaw, 0.8f), 0.25f);
    c.limb(18.5f + dx, 22.2f, 25 + dx, 21.5f, 1.0f, 0.9f, lit(kHide, 0.6f));  // brow
    c.circle(21.5f + dx, 24.4f, 1.9f, kEye, 0.2f);
    c.circle(21.0f + dx, 24.5f, 0.8f, hex(0xb00000), 0);
    c.circle(uy > 0 ? ux + 1.5f : ux, uy - 1.2f, 0.6f, hex(0x202010), 0);  // nostril
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

kit::Image Strip(const std::vector<kit::Image>& cels) {
    kit::Image out(64 * int(cels.size()), 64);
    for (size_t i = 0; i < cels.size(); ++i)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) out.at(64 * int(i) + x, y) = cels[i].at(x, y);
    return out;
}

// Bite: the jaw opens over ten frames, snaps shut at frame 12 (the hurting moment), recovers.
float BiteJaw(int f) {
    if (f < 10) return 0.95f * float(f) / 9.0f;
    const float after[] = {0.95f, 0.0f, -0.02f, 0.1f};
    return after[f - 10];
}
float BiteLunge(int f) {
    return f <= 11 ? 6.0f * float(f) / 11.0f : 6.0f - 3.0f * float(f - 11);
}

kit::Image Piece(int kind) {
    Canvas c(14, 14);
    switch (kind) {
        case 0:
            c.limb(3, 10.5f, 10.5f, 3.5f, 1.5f, 1.5f, kClaw, 0.3f);
            c.circle(2.8f, 11, 2.0f, kClaw, 0.3f);
            c.circle(11, 3, 2.0f, kClaw, 0.3f);
            c.ellipse(7, 7, 3.2f, 2.4f, hex(0x9a1a14));
            break;
        case 1:
            c.ellipse(7, 7, 5.5f, 4.5f, kHide);
            c.ellipse(8, 8.2f, 3.5f, 2.6f, hex(0xa01c18));
            break;
        case 2:
            c.limb(10, 10, 5, 6, 2.6f, 2.0f, kHide);
            for (int k = 0; k < 3; ++k)
                c.limb(5, 6, 1.5f + float(k), 2 + float(k) * 0.4f, 0.8f, 0.3f, kClaw, 0.2f);
            c.circle(10.5f, 10.5f, 2.1f, hex(0xa01c18));
            break;
        default:
            c.ellipse(7, 7, 5.2f, 4.6f, kHide);
            c.circle(6, 6.2f, 1.9f, kEye, 0.2f);
            c.circle(5.8f, 6.3f, 0.8f, hex(0xb00000), 0);
            c.limb(9, 4, 12.5f, 1.5f, 1.4f, 0.4f, kClaw, 0.2f);
            break;
    }
    kit::Image img = c.image();
    Canvas::ink(img, kInk);
    return img;
}

// ---- tiles and their border strips ------------------------------------------------------
Col FromRgba(kit::Rgba c) {
    return {float(c.r) / 255, float(c.g) / 255, float(c.b) / 255, float(c.a) / 255};
}

kit::Rgba ToRgba(Col c) {
    auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// The back wall of caves and shafts: dark, cool earth far behind the rock, soft enough that
// repeated every 16 pixels it shows no pattern, with a faint damp streak running down.
kit::Image CaveWallTile() {
    kit::Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float n = fbm(fx / 4, fy / 4, 171, 4, 3);
            Col c = mix(hex(0x201915), hex(0x372c22), n);
            c = lit(c, 0.96f + 0.08f * noise(fx, fy, 173, 16));
            const float streak = std::fabs(fx - 9.5f - 0.8f * std::sin(fy * 2 * kPi / 16));
            if (streak < 1.0f) c = lit(c, 0.92f);
            img.at(x, y) = ToRgba(c);
        }
    return img;
}

float Smooth(float e0, float e1, float v) {
    const float t = std::clamp((v - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// One 16x16 face of the rock. Every face shares the grain along its edges, so faces join in
// any order; inside, each has its own grain of the same kind, a few flecks, pits and a hair
// crack, all faint, so no mark stands out to be seen again. Face 3 is ore: a vein of gold-bright
// nuggets in a rusty stain crossing the rock.
kit::Image RockFace(int face) {
    kit::Image img(16, 16);
    kit::Rng rng(9300 + uint64_t(face));
    struct Spot {
        float x, y, r;
    };
    std::vector<Spot> flecks, pits, nuggets;
    for (int i = 0; i < 3; ++i)
        flecks.push_back({float(rng.real(3, 13)), float(rng.real(3, 13)), 0.8f});
    for (int i = 0; i < 3; ++i)
        pits.push_back({float(rng.real(3, 13)), float(rng.real(3, 13)), 0.7f});
    const float cx0 = float(rng.real(4, 6)), cy0 = float(rng.real(4, 12)),
                cx1 = float(rng.real(10, 12)), cy1 = float(rng.real(4, 12));
    if (face == 3)
        for (const auto& [nx, ny, nr] :
             {std::tuple{5.5f, 10.0f, 2.6f}, std::tuple{10.0f, 6.0f, 2.4f},
              std::tuple{10.8f, 11.2f, 1.7f}, std::tuple{5.2f, 5.0f, 1.4f}})
            nuggets.push_back(
                {nx + float(rng.real(-0.4, 0.4)), ny + float(rng.real(-0.4, 0.4)), nr});
    const float ox = 31.7f * float(face + 1), oy = 17.3f * float(face + 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = std::min(std::min(fx, fy), std::min(16 - fx, 16 - fy));
            const float m = Smooth(0.5f, 4.5f, d);  // 0 at the edges: the shared grain
            const float grain = fbm(fx / 4, fy / 4, 97, 4, 4);
            const float own = fbm((fx + ox) / 4, (fy + oy) / 4, 300 + uint32_t(face), 0, 4);
            Col c = mix(hex(0x58514a), hex(0x827a6e), grain * (1 - m) + own * m);
            c = lit(c, 0.95f + 0.1f * noise(fx, fy, 91, 16));
            for (const Spot& s : flecks)
                if (std::hypot(fx - s.x, fy - s.y) < s.r) c = mix(c, hex(0x9a9284), 0.45f * m);
            for (const Spot& s : pits)
                if (std::hypot(fx - s.x, fy - s.y) < s.r) c = mix(c, hex(0x3e3934), 0.4f * m);
            // The hair crack: a faint dark line between two points, slightly bent.
            {
                const float vx = cx1 - cx0, vy = cy1 - cy0, len2 = vx * vx + vy * vy;
                const float t = std::clamp(((fx - cx0) * vx + (fy - cy0) * vy) / len2, 0.f, 1.f);
                const float bend = 1.2f * std::sin(t * kPi);
                const float dist = std::hypot(fx - (cx0 + vx * t), fy - (cy0 + vy * t + bend));
                if (dist < 0.55f && face != 3) c = mix(c, hex(0x3a3531), 0.35f * m);
            }
            if (face == 3) {
                float stain = 0;
                for (const Spot& s : nuggets)
                    stain = std::max(stain, 1 - std::hypot(fx - s.x, fy - s.y) / (s.r + 3.2f));
                c = mix(c, hex(0x96481f), 0.75f * std::clamp(stain, 0.f, 1.f) * m);
                for (const Spot& s : nuggets) {
                    const float r = std::hypot(fx - s.x, fy - s.y) / s.r;
                    if (r < 1) {
                        const float light = 1.0f + 0.35f * ((s.x - fx) + (s.y - fy)) / s.r;
                        c = lit(hex(0xe8b440), light);
                        if (r < 0.55f && fx < s.x + 0.3f && fy < s.y + 0.3f) c = hex(0xfff6c8);
                    } else if (r < 1.35f) {
                        c = mix(c, hex(0x40260e), 0.7f);
                    }
                }
            }
            img.at(x, y) = ToRgba(c);
        }
    return img;
}

// The stone picture: faces 0, 1, 2 of the rock at the top left, top right and bottom right, the
// ore at the bottom left (the level lays them out; see the level compiler).
kit::Image StonePicture() {
    kit::Image img(32, 32);
    const int at[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    for (int f = 0; f < 4; ++f) {
        const kit::Image face = RockFace(f);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) img.at(at[f][0] + x, at[f][1] + y) = face.at(x, y);
    }
    return img;
}

// The soil under the turf, kSoilRows tiles deep below the grass tile: dark topsoil with roots
// turning to paler, stonier earth that meets the rock. It repeats only across, every 16 pixels.
kit::Image SoilColumn(int h) {
    kit::Image img(16, h);
    kit::Rng rng(7107);
    struct Pebble {
        float x, y, r;
        Col c;
    };
    std::vector<Pebble> pebbles;
    for (int i = 0; i < h / 12; ++i) {
        const float y = float(rng.real(10, h - 3));
        pebbles.push_back({float(rng.real(2.5, 13.5)), y, float(rng.real(0.8, 1.6)),
                           mix(hex(0x7e6c56), hex(0x8c8478), y / float(h))});
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 16; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f, depth = fy / float(h);
            const float n =
                0.6f * fbm(fx / 4, fy / 16, 71, 4, 3) + 0.4f * noise(fx / 2, fy / 4, 75, 8);
            Col c = mix(mix(hex(0x3a2414), hex(0x5a3c22), n), mix(hex(0x4e3a2a), hex(0x6e5a46), n),
                        Smooth(0.2f, 1.0f, depth));
            c = lit(c, 0.95f + 0.1f * noise(fx, fy / 2, 5, 16));
            // The last rows fray into the rock below.
            const float fray =
                Smooth(float(h) - 12, float(h) - 1, fy + 5 * noise(fx / 2, 0.5f, 77, 8));
            c = mix(c, mix(hex(0x625b53), hex(0x7a7166), n), fray);
            for (const Pebble& p : pebbles) {
                const float r = std::hypot(fx - p.x, (fy - p.y) * 1.3f) / p.r;
                if (r < 1)
                    c = mix(c, lit(p.c, 1.05f + 0.2f * ((p.x - fx) + (p.y - fy)) / p.r), 0.55f);
                else if (r < 1.4f && fy > p.y)
                    c = lit(c, 0.9f);
            }
            img.at(x, y) = ToRgba(c);
        }
    // Root threads under the turf.
    for (const int rx : {3, 9, 13}) {
        const int top = 8 + int(noise(float(rx) / 2.0f, 0.5f, 13, 8) * 4.0f), len = 6 + rx % 4;
        for (int y = top; y < top + len; ++y) {
            const int x =
                std::clamp(rx + int(std::lround(std::sin(float(y) * 0.7f + float(rx)))), 1, 14);
            const Col soil = FromRgba(img.at(x, y));
            img.at(x, y) =
                ToRgba(mix(mix(soil, hex(0x7a5e3c), 0.5f), soil, float(y - top) / float(len)));
        }
    }
    return img;
}

kit::Image GrassTile() {
    kit::Image img = SoilColumn(16 * (1 + kSoilRows));
    for (int x = 0; x < 16; ++x) {
        const int depth = 8 + int(noise(float(x) / 2.0f, 0.5f, 13, 8) * 4.0f);
        for (int y = 0; y < depth && y < 16; ++y) {
            const float n = fbm(float(x) / 3, float(y) / 3, 29, 5);
            Col c = mix(hex(0x3e7a22), hex(0x6cb038), n);
            if (y == 0) c = lit(c, 1.25f);
            if (y >= depth - 2) c = mix(c, hex(0x4a3a1a), 0.45f);
            img.at(x, y) = ToRgba(c);
        }
    }
    return img;
}

// Eight 16x16 frames: edges left/top/right/bottom, then the inner corners TL, TR, BR, BL;
// the ink lies in the 2 pixels outside the tile the frame is drawn for.
kit::Image BorderStrip(Col edge, Col top, bool blades, uint32_t seed) {
    kit::Image img(128, 16);
    auto put = [&](int frame, int x, int y, Col c, float a) {
        c.a = a;
        img.at(16 * frame + x, y) = ToRgba(c);
    };
    for (int i = 0; i < 16; ++i) {
        const float n = noise(float(i) / 1.5f, 0.3f, seed, 0);
        put(0, 1, i, edge, 0.85f);
        put(0, 0, i, edge, 0.35f + 0.2f * n);
        put(2, 14, i, edge, 0.85f);
        put(2, 15, i, edge, 0.35f + 0.2f * n);
        if (!blades) {  // grass hangs its own soil below it: no rim there
            put(3, i, 14, edge, 0.9f);
            put(3, i, 15, edge, 0.4f + 0.2f * n);
        }
        if (blades) {
            put(1, i, 1, lit(top, 0.95f + 0.2f * n), 0.95f);
            if (n > 0.45f) put(1, i, 0, lit(top, 1.2f), 0.5f + 0.5f * n);
        } else {
            put(1, i, 1, top, 0.8f);
            put(1, i, 0, top, 0.3f + 0.2f * n);
        }
    }
    const int fx[4] = {0, 14, 14, 0}, fy[4] = {0, 0, 14, 14};
    for (int k = 0; k < 4; ++k) {
        const bool upper = k < 2;
        const Col c = upper ? top : edge;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int nx = (fx[k] == 0) ? x : 1 - x,
                          ny = (fy[k] == 0) ? y : 1 - y;  // 1 = next to the tile
                const float a = nx && ny ? 0.85f : (nx || ny ? 0.55f : 0.3f);
                put(4 + k, fx[k] + x, fy[k] + y, c, a);
            }
    }
    return img;
}

// The rim a cave draws on the rock around it: a lit lip on the floors, shadow under the
// ceilings, the walls between (frames as in BorderStrip).
kit::Image CaveRimStrip() {
    kit::Image img(128, 16);
    auto put = [&](int frame, int x, int y, Col c, float a) {
        c.a = a;
        img.at(16 * frame + x, y) = ToRgba(c);
    };
    const Col floor = hex(0xb4a892), ceiling = hex(0x120e0c), wall_l = hex(0x1c1815),
              wall_r = hex(0x9a8e7e);
    for (int i = 0; i < 16; ++i) {
        const float n = noise(float(i) / 1.5f, 0.3f, 12, 0);
        put(0, 1, i, wall_l, 0.75f);
        put(0, 0, i, wall_l, 0.3f + 0.2f * n);
        put(1, i, 1, ceiling, 0.85f);
        put(1, i, 0, ceiling, 0.4f + 0.2f * n);
        put(2, 14, i, wall_r, 0.6f);
        put(2, 15, i, wall_r, 0.2f + 0.2f * n);
        put(3, i, 14, floor, 0.8f);
        put(3, i, 15, floor, 0.3f + 0.25f * n);
    }
    const int fx[4] = {0, 14, 14, 0}, fy[4] = {0, 0, 14, 14};
    for (int k = 0; k < 4; ++k) {
        const Col c = k < 2 ? ceiling : floor;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int nx = (fx[k] == 0) ? x : 1 - x, ny = (fy[k] == 0) ? y : 1 - y;
                const float a = nx && ny ? 0.8f : (nx || ny ? 0.5f : 0.25f);
                put(4 + k, fx[k] + x, fy[k] + y, c, a);
            }
    }
    return img;
}

// ---- plants --------------------------------------------------------------------------
void LeafCluster(Canvas& c, float cx, float cy, float rx, float ry, int n, kit::Rng& rng, Col dark,
                 Col light) {
    for (int i = 0; i < n; ++i) {
        const float a = float(rng.real()) * 2 * kPi, r = std::sqrt(float(rng.real()));
        const float x = cx + std::cos(a) * rx * r, y = cy + std::sin(a) * ry * r;
        const float t = std::clamp(
            0.5f + (cx - x) / rx * 0.25f + (cy - y) / ry * 0.35f + float(rng.real(-0.15, 0.15)),
            0.f, 1.f);
        c.circle(x, y, float(rng.real(2.2, 4.2)), mix(dark, light, t), 0.3f);
    }
}

kit::Image Bush(int w, int h, uint64_t seed, bool flowers) {
    Canvas c(w, h);
    kit::Rng rng(seed);
    const float base = float(h) - 4;
    LeafCluster(c, float(w) / 2, base - float(h) * 0.35f, float(w) * 0.42f, float(h) * 0.38f, w * 2,
                rng, hex(0x1e4a16), hex(0x62a236));
    if (flowers)
        for (int i = 0; i < 7; ++i)
            c.circle(float(rng.real(5, w - 5)), float(rng.real(6, base - 4)), 1.1f,
                     i % 2 ? hex(0xf0e8f0) : hex(0xe04850), 0.2f);
    kit::Image img = c.image();
    Canvas::ink(img, kit::Rgba{16, 30, 10, 200});
    return img;
}

kit::Image Tree() {
    Canvas c(96, 128);
    kit::Rng rng(4242);
    const Col bark = hex(0x5a3c22);
    c.limb(48, 127, 47, 70, 6.5f, 4.0f, bark);
    c.limb(41, 127, 47, 118, 3.0f, 2.0f, bark);  // roots
    c.limb(56, 127, 49, 117, 3.0f, 2.0f, bark);
    c.limb(47, 86, 30, 62, 3.0f, 1.6f, bark);  // branches
    c.limb(47, 80, 66, 58, 2.8f, 1.5f, bark);
    c.limb(47, 72, 48, 40, 3.2f, 1.8f, bark);
    LeafCluster(c, 48, 46, 42, 36, 150, rng, hex(0x1a4214), hex(0x5e9c30));
    LeafCluster(c, 28, 58, 16, 12, 30, rng, hex(0x1a4214), hex(0x4e8c2a));
    LeafCluster(c, 70, 56, 16, 12, 30, rng, hex(0x1a4214), hex(0x4e8c2a));
    kit::Image img = c.image();
    Canvas::ink(img, kit::Rgba{16, 24, 10, 200});
    return img;
}

// ---- small pictures ------------------------------------------------------------------
kit::Image Glow(int size, Col core, Col edge, float radius) {
    Canvas c(size, size);
    const float m = float(size) / 2;
    c.fill(
        0, 0, float(size), float(size), [](float, float) { return true; },
        [=](float x, float y) {
            const float d = std::hypot(x - m, y - m) / radius;
            Col k = mix(core, edge, std::clamp(d, 0.f, 1.f));
            k.a = std::clamp(1.0f - d * d, 0.f, 1.f);
            return k;
        });
    return c.image();
}

kit::Image Bullet() {
    Canvas c(16, 16);
    c.circle(8, 8, 4.5f, hex(0xffb020, 0.35f), 0);
    c.circle(8, 8, 2.2f, hex(0xffe070), 0.2f);
    c.circle(7.6f, 7.6f, 1.0f, hex(0xffffff), 0);
    return c.image();
}

// The sky is one 64-pixel tile over the whole screen: a clear blue with only a fine haze
// two levels deep, so nothing in it is seen to repeat.
kit::Image Sky() {
    kit::Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float n = fbm(fx / 8, fy / 8, 555, 8, 3);
            img.at(x, y) = ToRgba(mix(hex(0x86b2e4), hex(0x8ab5e6), n));
        }
    return img;
}

kit::Image Aim() {
    Canvas c(16, 16);
    const Col red = hex(0xff3020), dark = hex(0x200000, 0.8f);
    c.fill(
        0, 0, 16, 16,
        [](float x, float y) {
            const float d = std::hypot(x - 8, y - 8);
            return d >= 4.2f && d <= 7.2f;
        },
        [&](float x, float y) {
            const float d = std::hypot(x - 8, y - 8);
            return d > 5.0f && d < 6.4f ? red : dark;
        });
    c.rect(7.0f, 0.5f, 2, 5, dark);
    c.rect(7.0f, 10.5f, 2, 5, dark);
    c.rect(0.5f, 7.0f, 5, 2, dark);
    c.rect(10.5f, 7.0f, 5, 2, dark);
    c.rect(7.5f, 1, 1, 4, red);
    c.rect(7.5f, 11, 1, 4, red);
    c.rect(1, 7.5f, 4, 1, red);
    c.rect(11, 7.5f, 4, 1, red);
    c.rect(7.5f, 7.5f, 1, 1, hex(0xffffff));
    return c.image();
}

}  // namespace

std::vector<std::pair<std::string, kit::Image>> MakePictures() {
    std::vector<kit::Image> run, walk, bite;
    for (int i = 0; i < 12; ++i) run.push_back(ManBody(true, 2 * kPi * float(i) / 12));
    for (int i = 0; i < 17; ++i) walk.push_back(MonsterBody(2 * kPi * float(i) / 17));
    for (int i = 0; i < 14; ++i) bite.push_back(MonsterHead(BiteJaw(i), BiteLunge(i)));
    return {
        {"aim.tga", Aim()},
        {"sky.tga", Sky()},
        {"man_s.tga", ManBody(false, 0)},
        {"man_r.tga", Strip(run)},
        {"head.tga", ManHead()},
        {"weapon1.tga", ManGun(false)},
        {"grass.tga", GrassTile()},
        {"ground.tga", CaveWallTile()},
        {"stone.tga", StonePicture()},
        {"border1.tga", BorderStrip(hex(0x2e3616), hex(0x5aa030), true, 11)},
        {"border2.tga", CaveRimStrip()},
        {"border3.tga", kit::Image(128, 16)},  // rock faces join without a rim
        {"kust1.tga", Bush(48, 36, 101, true)},
        {"kust2.tga", Bush(32, 26, 202, false)},
        {"tree1.tga", Tree()},
        {"bullet1.tga", Bullet()},
        {"weapon1s.tga", ManGun(true)},
        {"prtcl1.tga", Glow(4, hex(0xfff0c0), hex(0xffc060), 2.0f)},
        {"prtcl2.tga", Glow(4, hex(0xffffff), hex(0xffa020), 2.1f)},
        {"monster.tga", Strip(walk)},
        {"mon_head.tga", MonsterHead(0, 0)},
        {"mon_at.tga", Strip(bite)},
        {"prtcl3.tga", Glow(6, hex(0xe01818), hex(0x800000), 3.0f)},
        {"mon_pr1.tga", Piece(0)},
        {"mon_pr2.tga", Piece(1)},
        {"mon_pr3.tga", Piece(2)},
        {"mon_pr4.tga", Piece(3)},
    };
}

}  // namespace zgen
