// Bo the rabbit: an upright cartoon bunny with long ears, drawn facing right and mirrored.
#include "BoArt.h"

#include <kit/draw.h>

#include <cmath>

namespace sprintal_art {
namespace {

const kit::Rgba kOutline = kit::Rgba::hex(0x2e1f1a);
const kit::Rgba kFur = kit::Rgba::hex(0xb89c80);
const kit::Rgba kFurBack = kit::Rgba::hex(0x8c7058);
const kit::Rgba kCream = kit::Rgba::hex(0xf2e8d6);
const kit::Rgba kCreamShade = kit::Rgba::hex(0xd8c8b0);
const kit::Rgba kPink = kit::Rgba::hex(0xe88a9a);
const kit::Rgba kEye = kit::Rgba::hex(0x141018);
const kit::Rgba kGlint = kit::Rgba::hex(0xf8f8f4);

// Ellipse turned by angle (radians, clockwise), hard-edged.
void TiltedEllipse(kit::Image& img, float cx, float cy, float rx, float ry, float angle,
                   kit::Rgba c) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
            if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0f) img.set(x, y, c);
        }
}

// Leg pose: where the back and the front foot stand (x of the heel, lift in pixels).
struct Pose {
    int backFootX, backLift, frontFootX, frontLift;
    float armAngle;
    int bob;  // the upper body rises by this when the legs pass each other
};
constexpr Pose kStand{8, 0, 15, 0, 0.15f, 0};
constexpr Pose kWalkA{3, 2, 19, 0, -0.6f, 0};
constexpr Pose kWalkB{13, 0, 8, 2, 0.7f, 1};

kit::Image DrawFacingRight(const Pose& p) {
    kit::Image img(32, 47);
    const int b = p.bob;
    // Back parts first, darker, so the front ones stand out.
    TiltedEllipse(img, 12.5f, 8.5f - b, 2.6f, 8.0f, -0.28f, kFurBack);
    kit::fill_ellipse(img, 11, 37, 4, 4, kFurBack);  // back thigh
    kit::fill_ellipse(img, p.backFootX + 4, 44 - p.backLift, 5, 2, kFurBack);
    // Body and head.
    kit::fill_ellipse(img, 15, 31 - b, 7, 8, kFur);
    kit::fill_ellipse(img, 18, 19 - b, 7, 6, kFur);
    kit::fill_ellipse(img, 23, 21 - b, 4, 3, kFur);  // muzzle
    TiltedEllipse(img, 17.0f, 7.5f - b, 2.9f, 8.2f, -0.12f, kFur);
    // Front leg and foot.
    kit::fill_ellipse(img, 16, 38, 4, 4, kFur);
    kit::fill_ellipse(img, p.frontFootX + 5, 44 - p.frontLift, 5, 2, kFur);
    kit::shade_volume(img, -1.0f, -1.0f, 0.35f);

    // Details on top of the shaded fur.
    TiltedEllipse(img, 17.0f, 8.5f - b, 1.2f, 6.0f, -0.12f, kPink);  // inner ear
    kit::fill_ellipse(img, 18, 32 - b, 4, 6, kCream);                // belly
    kit::fill_ellipse(img, 19, 34 - b, 3, 4, kCreamShade);
    kit::fill_ellipse(img, 18, 31 - b, 3, 4, kCream);
    kit::fill_ellipse(img, 24, 22 - b, 3, 2, kCream);  // muzzle fur
    kit::fill_circle(img, 7, 33 - b, 3, kCream);       // tail
    kit::fill_rect(img, 20, 16 - b, 2, 3, kEye);       // eye
    img.set(20, 16 - b, kGlint);
    kit::fill_rect(img, 26, 19 - b, 2, 2, kPink);  // nose
    img.set(25, 23 - b, kOutline);                 // mouth
    img.set(24, 24 - b, kOutline);
    img.set(19, 21 - b, kit::Rgba::hex(0xe8a8a8));  // cheek
    img.set(18, 21 - b, kit::Rgba::hex(0xe8a8a8));
    // Front paw, swinging with the step.
    const float ax = 21.0f + 3.0f * std::sin(p.armAngle), ay = 29.0f - float(b);
    TiltedEllipse(img, ax, ay, 1.7f, 3.6f, p.armAngle, kFur);
    img.set(int(ax), int(ay + 3.0f), kCreamShade);
    // Toes of the front foot.
    img.set(p.frontFootX + 9, 44 - p.frontLift, kCreamShade);
    img.set(p.frontFootX + 9, 45 - p.frontLift, kCreamShade);

    kit::outline(img, kOutline, false);
    return img;
}

}  // namespace

kit::Image OnWhite(const kit::Image& img) {
    kit::Image out(img.width, img.height, kit::kWhite);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            kit::Rgba c = img.at(x, y);
            if (c.a < 128) continue;
            c.a = 255;
            if (c.r == 255 && c.g == 255 && c.b == 255) c = kit::Rgba(254, 254, 254);
            out.at(x, y) = c;
        }
    return out;
}

kit::Image BoPicture(int n) {
    static const Pose* const kPoses[6] = {&kStand, &kStand, &kWalkA, &kWalkB, &kWalkA, &kWalkB};
    const bool left = n == 1 || n == 3 || n == 4;
    kit::Image right = DrawFacingRight(*kPoses[n - 1]);
    return OnWhite(left ? kit::mirror_x(right) : right);
}

}  // namespace sprintal_art
