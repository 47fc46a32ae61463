// Helpers shared by the picture readers (not part of the public loader interface).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImageLoader.h"

namespace Vexa::Detail {

// Reads a whole file; false when it cannot be opened or read. Backslashes count as separators.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// True when width x height is an acceptable picture size.
inline bool SizeAllowed(uint64_t width, uint64_t height, uint64_t maxPixels) {
    return width > 0 && height > 0 && width <= uint64_t(kMaxImageDimension) &&
           height <= uint64_t(kMaxImageDimension) && width * height <= maxPixels;
}

}  // namespace Vexa::Detail
