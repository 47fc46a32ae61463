// Reader of Windows BMP pictures: checks every size against the bytes before touching them.
// Stays the game's: 8-bit palette pictures, and every pixel opaque (host reads no BMP).
#include "BmpReader.h"

#include "host/bytes.h"

namespace forms {
namespace {

using host::le16;
using host::le32;

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool ReadBmp(const uint8_t* data, size_t size, TBmpPixels& out, std::string* error) {
    constexpr int kMaxSide = 16384;
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return fail(error, "not a BMP file");
    const uint32_t pixelOffset = le32(data + 10);
    const uint32_t headerSize = le32(data + 14);
    if (headerSize < 40 || headerSize > size - 14) return fail(error, "unsupported BMP header");
    const int32_t width = int32_t(le32(data + 18));
    const int32_t rawHeight = int32_t(le32(data + 22));
    const uint16_t planes = le16(data + 26);
    const uint16_t bits = le16(data + 28);
    const uint32_t compression = le32(data + 30);
    uint32_t paletteCount = le32(data + 46);
    if (planes != 1) return fail(error, "bad plane count");
    if (compression != 0) return fail(error, "compressed BMP not supported");
    if (bits != 24 && bits != 32 && bits != 8) return fail(error, "unsupported bit depth");
    if (rawHeight == INT32_MIN) return fail(error, "bad picture size");
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return fail(error, "bad picture size");

    std::vector<uint32_t> palette;
    if (bits == 8) {
        if (paletteCount == 0) paletteCount = 256;
        if (paletteCount > 256) return fail(error, "bad palette size");
        const size_t palStart = 14 + size_t(headerSize);
        if (palStart + size_t(paletteCount) * 4 > size) return fail(error, "truncated palette");
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint8_t* p = data + palStart + i * 4;
            palette.push_back(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    }
    const size_t bytesPerPixel = bits / 8;
    const size_t stride = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    if (pixelOffset > size || stride * size_t(height) > size - pixelOffset)
        return fail(error, "truncated pixel data");

    out.Width = width;
    out.Height = height;
    out.Argb.assign(size_t(width) * size_t(height), 0xFF000000u);
    for (int32_t y = 0; y < height; ++y) {
        const int32_t fileRow = topDown ? y : height - 1 - y;
        const uint8_t* row = data + pixelOffset + size_t(fileRow) * stride;
        uint32_t* dst = out.Argb.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * bytesPerPixel;
            if (bits == 8) {
                dst[x] = p[0] < palette.size() ? palette[p[0]] : 0xFF000000u;
            } else {
                dst[x] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            }
        }
    }
    return true;
}

}  // namespace forms
