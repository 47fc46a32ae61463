// The rabbit Bo's six 32 x 47 pictures, drawn as shaded pixel art on a white background.
#pragma once
#include <kit/image.h>

namespace sprintal_art {

// n = 1..6: standing/jumping left, standing/jumping right, two walking left, two walking right.
kit::Image BoPicture(int n);

// The picture with its transparent pixels turned pure white (the games' transparent colour)
// and no drawn pixel left pure white.
kit::Image OnWhite(const kit::Image& img);

}  // namespace sprintal_art
