// The 27 pictures of zintar, drawn from code.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kit/image.h"

namespace zgen {

// Tiles of soil the grass picture hangs below its turf (the level relies on it).
constexpr int kSoilRows = 3;

// File name ("man_r.tga", ...) and picture, in the game's loading order.
std::vector<std::pair<std::string, kit::Image>> MakePictures();

}  // namespace zgen
