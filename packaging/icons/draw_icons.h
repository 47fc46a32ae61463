// The five games' icons, drawn at any size from the same shapes.
#pragma once
#include <string_view>

#include "kit/image.h"

namespace quintet_icons {

// The games that have an icon, in the collection's order.
inline constexpr std::string_view kGames[] = {"varkon", "krobo", "sprintal", "mirefall", "zintar"};

// The icon of one game at size x size pixels; other programs get the collection's icon.
kit::Image draw_icon(std::string_view game, int size);

}  // namespace quintet_icons
