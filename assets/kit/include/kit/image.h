// RGBA8 canvas shared by every kit drawing function and picture writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// One pixel, straight (not premultiplied) alpha.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // 0xAARRGGBB (the games' pixel packing).
    static constexpr Rgba from_argb(uint32_t v) {
        return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
    }
    // 0xRRGGBB, opaque.
    static constexpr Rgba hex(uint32_t rgb) {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    }
    constexpr uint32_t argb() const {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    constexpr uint32_t rgba() const {
        return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | a;
    }
    // 0xAABBGGRR (krobo's packing).
    constexpr uint32_t abgr() const {
        return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
    }
    constexpr Rgba with_alpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba kTransparent{0, 0, 0, 0};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

// Pixels row by row from the top; width*height entries.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Image() = default;
    Image(int w, int h, Rgba fill = kTransparent);

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Unchecked access.
    Rgba& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Checked: get gives transparent outside, set ignores outside.
    Rgba get(int x, int y) const { return contains(x, y) ? at(x, y) : kTransparent; }
    void set(int x, int y, Rgba c) {
        if (contains(x, y)) at(x, y) = c;
    }
    // Source-over blend of c onto the pixel (clipped).
    void blend(int x, int y, Rgba c);
    void fill(Rgba c);
    // Sub-picture; the part outside this image is transparent.
    Image crop(int x, int y, int w, int h) const;

    // 0xAARRGGBB words row by row, and back.
    std::vector<uint32_t> to_argb() const;
    static Image from_argb(int w, int h, const uint32_t* argb);
    // Bytes R,G,B,A row by row, and back.
    std::vector<uint8_t> to_rgba_bytes() const;
    static Image from_rgba_bytes(int w, int h, const uint8_t* rgba);

    bool operator==(const Image&) const = default;
};

// Source-over composition of two straight-alpha colours.
Rgba blend_over(Rgba dst, Rgba src);

}  // namespace kit
