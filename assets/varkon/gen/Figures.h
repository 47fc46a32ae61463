// A jointed figure painter: the hero, the soldiers and the boss are drawn from one rig in poses.
#pragma once
#include <kit/kit.h>

namespace varkon_gen {

enum class Weapon { None, Rifle, Flamer, Sword, Claws, Axe };

struct Look {
    kit::Rgba skin, hair, shirt, pants, boots, metal, accent, line;
    float height = 100;  // feet to crown
    float bulk = 1.0f;   // limb thickness
    float reach = 1.0f;  // weapon length
    Weapon weapon = Weapon::None;
    bool helmet = false, horns = false, scarf = false, cape = false;
    bool armour = false;  // spiked plates on the shoulders, a belt of plates
};

// Angles in radians: limbs measured from straight down, positive = forward (to the right).
struct Pose {
    float fx = 0, fy = 0;  // point on the ground under the pelvis (cel coordinates)
    float crouch = 0;      // 0..1: how far the pelvis drops
    float lean = 0;        // torso from vertical, + forward
    float backHip = 0, backKnee = 0, frontHip = 0, frontKnee = 0;
    float backShoulder = 0, backElbow = 0, frontShoulder = 0, frontElbow = 0;
    float weaponTurn = 0;  // weapon direction relative to the forearm
    float fall = 0;        // the whole body turned about the feet, + backward (dying)
    float flash = 0;       // muzzle fire radius at the weapon's tip
    float headTilt = 0;
    float trail = 0;  // a blade's swing: the front shoulder's angle one picture before
    bool eyesShut = false;
};

// Draws the figure into img (which keeps what is there) and finishes with shading and outline.
void DrawFigure(kit::Image& img, const Look& look, const Pose& pose, bool finish = true);
// Mirrors every cel of a list.
std::vector<kit::Image> MirrorAll(const std::vector<kit::Image>& cels);

}  // namespace varkon_gen
