// Sample art drawn with the kit, for the contact sheet the build produces.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "kit/image.h"

namespace kit_tool {

std::vector<std::pair<std::string, kit::Image>> sample_sprites();
kit::Image font_sheet(const std::string& family, int size);

}  // namespace kit_tool
