// BMP reading: BI_RGB 24 and 32 bits, bottom-up or top-down rows, at most 4096 pixels a side.
// Stays the game's: black of a 24-bit picture is its see-through colour (host reads no BMP).
#include "Bmp.h"

#include "host/bytes.h"

namespace engine {
namespace {

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool ReadBmp(const uint8_t* data, size_t size, Picture& out, std::string* error) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return fail(error, "not a BMP file");
    const uint32_t offset = host::le32(data + 10);
    const uint32_t header = host::le32(data + 14);
    if (header < 40) return fail(error, "unsupported BMP header");
    const int32_t w = int32_t(host::le32(data + 18));
    const int32_t h_raw = int32_t(host::le32(data + 22));
    const int bpp = host::le16(data + 28);
    const uint32_t compression = host::le32(data + 30);
    if (compression != 0 && !(compression == 3 && bpp == 32)) return fail(error, "compressed BMP");
    if (bpp != 24 && bpp != 32) return fail(error, "unsupported BMP depth");
    if (h_raw == INT32_MIN) return fail(error, "bad BMP size");
    const bool top_down = h_raw < 0;
    const int32_t h = top_down ? -h_raw : h_raw;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return fail(error, "bad BMP size");
    const size_t stride = (size_t(w) * size_t(bpp / 8) + 3) & ~size_t(3);
    if (offset > size || (size - offset) / stride < size_t(h))
        return fail(error, "BMP pixel data cut short");
    out.width = w;
    out.height = h;
    out.argb.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = data + offset + stride * size_t(top_down ? y : h - 1 - y);
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(bpp / 8);
            uint32_t c = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            if (bpp == 32)
                c |= uint32_t(p[3]) << 24;
            else if (c != 0)
                c |= 0xFF000000u;
            out.argb[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    }
    return true;
}

}  // namespace engine
