// TGA reader: uncompressed 32-bit true-colour pictures stored top row first, nothing else.
#include <cstring>

#include "graphics/ImageReaders.h"

namespace Vexa {

namespace {
constexpr size_t kHeaderSize = 18;
uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
}  // namespace

LoadedImagePtr DecodeTGA(const uint8_t* data, size_t size, uint64_t maxPixels) {
    if (data == nullptr || size < kHeaderSize) return nullptr;
    // Offsets 0-11 (ID length, colour map, type, origins) are read by the original and not used.
    const uint32_t width = Le16(data + 12);
    const uint32_t height = Le16(data + 14);
    const uint8_t bitsPerPixel = data[16];
    const uint8_t descriptor = data[17];
    if (bitsPerPixel != 32 || descriptor != 0x28) return nullptr;
    if (!Detail::SizeAllowed(width, height, maxPixels)) return nullptr;
    const uint64_t bytes = uint64_t(width) * height * 4;
    if (size - kHeaderSize < bytes) return nullptr;  // truncated
    auto image = std::make_unique<LoadedImage>();
    image->width = int(width);
    image->height = int(height);
    image->pixels.resize(size_t(width) * height);
    const uint8_t* p = data + kHeaderSize;
    for (size_t i = 0; i < image->pixels.size(); ++i, p += 4)
        image->pixels[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                           (uint32_t(p[3]) << 24);
    return image;
}

LoadedImagePtr ReadTGAImage(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!Detail::ReadWholeFile(path, bytes)) return nullptr;
    return DecodeTGA(bytes.data(), bytes.size());
}

}  // namespace Vexa
