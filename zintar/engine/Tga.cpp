// TGA reading: types 2/3 (raw) and 10/11 (RLE), 8/24/32 bits, either row origin, at most
// 4096 pixels a side. Stays the game's: a 32-bit picture with no alpha bits is opaque (host
// reads no TGA).
#include "Tga.h"

namespace engine {
namespace {

// The game's widest picture is a 1088-pixel sprite strip; 4096 a side (64 MB of ARGB) is the
// most this reader takes.
constexpr int kMaxSide = 4096;

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

uint32_t pixel_at(const uint8_t* p, int bytes) {
    switch (bytes) {
        case 1:
            return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[0]) << 8 | p[0];
        case 3:
            return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        default:
            return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
}

}  // namespace

bool ReadTga(const uint8_t* data, size_t size, Picture& out, std::string* error) {
    if (size < 18) return fail(error, "file too short for a TGA header");
    const int id_len = data[0];
    const int map_type = data[1];
    const int type = data[2];
    const int map_len = data[5] | data[6] << 8;
    const int map_bits = data[7];
    const int w = data[12] | data[13] << 8;
    const int h = data[14] | data[15] << 8;
    const int bpp = data[16];
    const int desc = data[17];
    const bool rle = type == 10 || type == 11;
    const bool grey = type == 3 || type == 11;
    if (type != 2 && type != 3 && type != 10 && type != 11)
        return fail(error, "unsupported TGA type");
    if (grey ? bpp != 8 : (bpp != 24 && bpp != 32)) return fail(error, "unsupported TGA depth");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail(error, "bad TGA size");
    size_t pos = 18 + size_t(id_len);
    if (map_type == 1) pos += size_t(map_len) * size_t((map_bits + 7) / 8);
    if (pos > size) return fail(error, "TGA header runs past the end");

    const int bytes = bpp / 8;
    const size_t count = size_t(w) * size_t(h);
    const size_t left = size - pos;
    // What the data can hold, checked before any allocation: raw pixels one by one, RLE at
    // most 128 pixels per packet of 1 + depth bytes.
    if (!rle && left / size_t(bytes) < count) return fail(error, "TGA pixel data cut short");
    if (rle && (left + size_t(bytes)) / size_t(1 + bytes) * 128 < count)
        return fail(error, "TGA packet data cut short");

    // Pixels go straight to their place in the top-down picture (one buffer).
    const bool top = (desc & 0x20) != 0;
    const bool right = (desc & 0x10) != 0;
    const bool opaque = bpp == 32 && (desc & 0x0F) == 0;  // 32 bits without alpha bits
    std::vector<uint32_t> px(count, 0);
    size_t x = 0, y = 0;  // file order
    auto put = [&](uint32_t c) {
        const size_t dy = top ? y : size_t(h) - 1 - y;
        const size_t dx = right ? size_t(w) - 1 - x : x;
        px[dy * size_t(w) + dx] = opaque ? c | 0xFF000000u : c;
        if (++x == size_t(w)) x = 0, ++y;
    };
    if (!rle) {
        for (size_t i = 0; i < count; ++i, pos += size_t(bytes)) put(pixel_at(data + pos, bytes));
    } else {
        size_t done = 0;
        while (done < count) {
            if (pos >= size) return fail(error, "TGA packet data cut short");
            const int head = data[pos++];
            const size_t n = size_t(head & 0x7F) + 1;
            if (n > count - done) return fail(error, "TGA packet runs past the picture");
            if (head & 0x80) {
                if (size - pos < size_t(bytes)) return fail(error, "TGA packet data cut short");
                const uint32_t c = pixel_at(data + pos, bytes);
                for (size_t i = 0; i < n; ++i) put(c);
                pos += size_t(bytes);
            } else {
                if ((size - pos) / size_t(bytes) < n)
                    return fail(error, "TGA packet data cut short");
                for (size_t i = 0; i < n; ++i, pos += size_t(bytes))
                    put(pixel_at(data + pos, bytes));
            }
            done += n;
        }
    }
    out.width = w;
    out.height = h;
    out.argb = std::move(px);
    return true;
}

}  // namespace engine
