// Small independent readers for the test round trips: TGA, GIF89a (LZW), BMP, and file helpers.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit_test {

inline uint32_t le16(const std::vector<uint8_t>& b, size_t p) {
    return uint32_t(b.at(p) | b.at(p + 1) << 8);
}
inline uint32_t le32(const std::vector<uint8_t>& b, size_t p) {
    return le16(b, p) | le16(b, p + 2) << 16;
}
inline uint32_t be32(const std::vector<uint8_t>& b, size_t p) {
    return uint32_t(b.at(p)) << 24 | uint32_t(b.at(p + 1)) << 16 | uint32_t(b.at(p + 2)) << 8 |
           b.at(p + 3);
}

struct Tga {
    int type = 0, bits = 0, descriptor = 0;
    kit::Image image;
};
// Uncompressed true-colour TGA as the games read it; honours the origin bit.
inline Tga read_tga(const std::vector<uint8_t>& b) {
    Tga t;
    if (b.size() < 18) throw std::runtime_error("tga: short header");
    t.type = b[2];
    t.bits = b[16];
    t.descriptor = b[17];
    const int w = int(le16(b, 12)), h = int(le16(b, 14)), bpp = t.bits / 8;
    if (b[0] != 0 || b[1] != 0 || t.type != 2 || (bpp != 3 && bpp != 4))
        throw std::runtime_error("tga: unsupported");
    if (b.size() != 18 + size_t(w) * size_t(h) * size_t(bpp))
        throw std::runtime_error("tga: size mismatch");
    t.image = kit::Image(w, h);
    const bool top = t.descriptor & 0x20;
    size_t p = 18;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x, p += size_t(bpp))
            t.image.at(x, top ? row : h - 1 - row) = {b[p + 2], b[p + 1], b[p],
                                                      bpp == 4 ? b[p + 3] : uint8_t(255)};
    return t;
}

struct Gif {
    int width = 0, height = 0;
    std::vector<kit::Rgba> palette;
    int transparent = -1;
    std::vector<uint8_t> index;
};

// GIF89a decoder written from the format description (first image only).
inline Gif read_gif(const std::vector<uint8_t>& b) {
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a")
        throw std::runtime_error("gif: signature");
    Gif g;
    g.width = int(le16(b, 6));
    g.height = int(le16(b, 8));
    const uint8_t flags = b[10];
    size_t p = 13;
    if (flags & 0x80) {
        const int n = 1 << ((flags & 7) + 1);
        for (int i = 0; i < n; ++i, p += 3)
            g.palette.push_back({b.at(p), b.at(p + 1), b.at(p + 2), 255});
    }
    for (;;) {
        const uint8_t tag = b.at(p++);
        if (tag == 0x21) {
            const uint8_t label = b.at(p++);
            if (label == 0xF9 && (b.at(p + 1) & 1)) g.transparent = b.at(p + 4);
            while (uint8_t n = b.at(p++)) p += n;
            continue;
        }
        if (tag != 0x2C) throw std::runtime_error("gif: no image");
        if (le16(b, p + 4) != uint32_t(g.width) || le16(b, p + 6) != uint32_t(g.height) ||
            (b.at(p + 8) & 0xC0))
            throw std::runtime_error("gif: unexpected image descriptor");
        p += 9;
        break;
    }
    const int min_size = b.at(p++);
    std::vector<uint8_t> data;
    while (uint8_t n = b.at(p++)) {
        data.insert(data.end(), b.begin() + long(p), b.begin() + long(p + n));
        p += n;
    }
    if (b.at(p) != 0x3B) throw std::runtime_error("gif: no trailer");
    const int clear = 1 << min_size, eoi = clear + 1;
    std::vector<std::vector<uint8_t>> dict;
    auto reset = [&] {
        dict.assign(size_t(eoi + 1), {});
        for (int i = 0; i < clear; ++i) dict[size_t(i)] = {uint8_t(i)};
    };
    reset();
    int size = min_size + 1, prev = -1;
    size_t bitpos = 0;
    for (;;) {
        if (bitpos + size_t(size) > data.size() * 8)
            throw std::runtime_error("gif: data ends without EOI");
        int code = 0;
        for (int i = 0; i < size; ++i, ++bitpos)
            code |= ((data[bitpos / 8] >> (bitpos % 8)) & 1) << i;
        if (code == clear) {
            reset();
            size = min_size + 1;
            prev = -1;
            continue;
        }
        if (code == eoi) break;
        std::vector<uint8_t> entry;
        if (code < int(dict.size())) {
            entry = dict[size_t(code)];
            if (prev >= 0 && dict.size() < 4096) {
                auto e = dict[size_t(prev)];
                e.push_back(entry[0]);
                dict.push_back(e);
            }
        } else if (code == int(dict.size()) && prev >= 0) {
            entry = dict[size_t(prev)];
            entry.push_back(entry[0]);
            dict.push_back(entry);
        } else {
            throw std::runtime_error("gif: bad code");
        }
        g.index.insert(g.index.end(), entry.begin(), entry.end());
        if (int(dict.size()) == (1 << size) && size < 12) ++size;
        prev = code;
    }
    if (g.index.size() != size_t(g.width) * size_t(g.height))
        throw std::runtime_error("gif: pixel count");
    return g;
}

inline kit::Image read_bmp24(const std::vector<uint8_t>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le16(b, 28) != 24 || le32(b, 30) != 0)
        throw std::runtime_error("bmp: not 24-bit BI_RGB");
    const int w = int(le32(b, 18)), h = int(le32(b, 22));
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3), off = le32(b, 10);
    if (le32(b, 2) != b.size() || off + stride * size_t(h) != b.size())
        throw std::runtime_error("bmp: sizes");
    kit::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = off + size_t(h - 1 - y) * stride + size_t(x) * 3;
            img.at(x, y) = {b[p + 2], b[p + 1], b[p], 255};
        }
    return img;
}

// A picture with many colours, gradients and transparent parts.
inline kit::Image test_picture(int w, int h, bool alpha = true) {
    kit::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = {uint8_t(x * 255 / std::max(1, w - 1)),
                            uint8_t(y * 255 / std::max(1, h - 1)), uint8_t((x * 7 + y * 13) & 255),
                            alpha ? uint8_t((x + y) % 3 == 0 ? 0 : 128 + (x & 127)) : uint8_t(255)};
    return img;
}

}  // namespace kit_test
