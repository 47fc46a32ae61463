// Helpers shared by the picture readers (not part of the public loader interface).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/ImageLoader.h"

namespace Vexa::Detail {

// Largest picture file read: room for an uncompressed 32-bit 4096 x 4096 picture, far above
// any the games ship (a few hundred kilobytes at most).
constexpr uint64_t kMaxImageFileBytes = uint64_t(64) << 20;

// Reads a whole file; false when it cannot be opened or read, is no regular file or is larger
// than kMaxImageFileBytes. Backslashes count as separators.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// True when width x height is an acceptable picture size.
inline bool SizeAllowed(uint64_t width, uint64_t height, uint64_t maxPixels) {
    return width > 0 && height > 0 && width <= uint64_t(kMaxImageDimension) &&
           height <= uint64_t(kMaxImageDimension) && width * height <= maxPixels;
}

}  // namespace Vexa::Detail
