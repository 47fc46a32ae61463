// TGA reading: types 2/3 (raw) and 10/11 (RLE), 8/24/32 bits, either row origin.
#include "Tga.h"

namespace engine {
namespace {

constexpr int kMaxSide = 8192;

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

uint32_t pixel_at(const uint8_t* p, int bytes) {
    switch (bytes) {
        case 1: return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[0]) << 8 | p[0];
        case 3: return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        default: return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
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
    if (type != 2 && type != 3 && type != 10 && type != 11) return fail(error, "unsupported TGA type");
    if (grey ? bpp != 8 : (bpp != 24 && bpp != 32)) return fail(error, "unsupported TGA depth");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return fail(error, "bad TGA size");
    size_t pos = 18 + size_t(id_len);
    if (map_type == 1) pos += size_t(map_len) * size_t((map_bits + 7) / 8);
    if (pos > size) return fail(error, "TGA header runs past the end");

    const int bytes = bpp / 8;
    const size_t count = size_t(w) * size_t(h);
    std::vector<uint32_t> px;
    px.reserve(count);
    if (!rle) {
        if ((size - pos) / size_t(bytes) < count) return fail(error, "TGA pixel data cut short");
        for (size_t i = 0; i < count; ++i, pos += size_t(bytes)) px.push_back(pixel_at(data + pos, bytes));
    } else {
        while (px.size() < count) {
            if (pos >= size) return fail(error, "TGA packet data cut short");
            const int head = data[pos++];
            const size_t n = size_t(head & 0x7F) + 1;
            if (n > count - px.size()) return fail(error, "TGA packet runs past the picture");
            if (head & 0x80) {
                if (size - pos < size_t(bytes)) return fail(error, "TGA packet data cut short");
                px.insert(px.end(), n, pixel_at(data + pos, bytes));
                pos += size_t(bytes);
            } else {
                if ((size - pos) / size_t(bytes) < n) return fail(error, "TGA packet data cut short");
                for (size_t i = 0; i < n; ++i, pos += size_t(bytes)) px.push_back(pixel_at(data + pos, bytes));
            }
        }
    }
    // 32-bit pictures without any alpha bits are meant opaque.
    if (bpp == 32 && (desc & 0x0F) == 0) {
        for (uint32_t& p : px) p |= 0xFF000000u;
    }
    out.width = w;
    out.height = h;
    out.argb.assign(count, 0);
    const bool top = (desc & 0x20) != 0;
    const bool right = (desc & 0x10) != 0;
    for (int y = 0; y < h; ++y) {
        const int sy = top ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const int sx = right ? w - 1 - x : x;
            out.argb[size_t(y) * size_t(w) + size_t(x)] = px[size_t(sy) * size_t(w) + size_t(sx)];
        }
    }
    return true;
}

}  // namespace engine
