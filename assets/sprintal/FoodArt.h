// The four 25 x 25 cell pictures: fly agaric, carrot, wall and empty background.
#pragma once
#include <kit/image.h>

namespace sprintal_art {

// n = 1..4: mushroom, carrot, wall, empty background (white is transparent).
kit::Image FoodPicture(int n);

}  // namespace sprintal_art
