// The title's name drawn as a picture: bouncy, round letters in a child's colours.
#pragma once
#include <kit/image.h>

namespace sprintal_art {

// "Scroller" on white (the transparent colour of the game's pictures), about 360 x 110.
kit::Image TitlePicture();

}  // namespace sprintal_art
