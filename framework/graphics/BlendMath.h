// Exact integer forms of the blend formulas, free of per-pixel division.
#pragma once

#include <array>
#include <cstdint>

namespace Vexa::Blend {

// floor(x / 255) for every 0 <= x <= 65535.
constexpr uint32_t Div255(uint32_t x) {
    return (x * 0x8081u) >> 23;
}

// ceil(2^24 / a): floor(n * table[a] / 2^24) == floor(n / a) for n <= 65025, 1 <= a <= 255.
constexpr std::array<uint32_t, 256> MakeReciprocals() {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = ((1u << 24) + a - 1) / a;
    return t;
}
inline constexpr std::array<uint32_t, 256> kReciprocal = MakeReciprocals();

// floor(n / a) for n <= 65025, 1 <= a <= 255.
constexpr uint32_t DivSmall(uint32_t n, uint32_t a) {
    return uint32_t((uint64_t(n) * kReciprocal[a]) >> 24);
}

// Source-over with a destination that may be transparent: the general path for one pixel.
// s, d are 0xAARRGGBB; kr, kg, kb the tint channels; ka the tint alpha.
inline uint32_t GeneralOver(uint32_t s, uint32_t d, uint32_t kr, uint32_t kg, uint32_t kb,
                            uint32_t ka) {
    const uint32_t sa = s >> 24;
    const uint32_t v = Div255(ka * sa);
    if (v == 0) return d;
    const uint32_t da = d >> 24;
    uint32_t A, w;
    if (da == 255) {
        A = 255;
        w = v;
    } else {
        A = da + Div255((255 - da) * v);
        w = DivSmall(v * 255, A);
    }
    const uint32_t iw = 256 - w;
    const uint32_t r = ((((s >> 16) & 0xFF) * kr * w) >> 16) + ((((d >> 16) & 0xFF) * iw) >> 8);
    const uint32_t g = ((((s >> 8) & 0xFF) * kg * w) >> 16) + ((((d >> 8) & 0xFF) * iw) >> 8);
    const uint32_t b = (((s & 0xFF) * kb * w) >> 16) + (((d & 0xFF) * iw) >> 8);
    return (A << 24) | (r << 16) | (g << 8) | b;
}

// The fast path's blend of a partial pixel over an opaque destination.
inline uint32_t FastOver(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24;
    const uint32_t ia = 256 - sa;
    const uint32_t r = ((((s >> 16) & 0xFF) * sa) >> 8) + ((((d >> 16) & 0xFF) * ia) >> 8);
    const uint32_t g = ((((s >> 8) & 0xFF) * sa) >> 8) + ((((d >> 8) & 0xFF) * ia) >> 8);
    const uint32_t b = (((s & 0xFF) * sa) >> 8) + (((d & 0xFF) * ia) >> 8);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Fill with a non-opaque colour: A = da + ((255 - da) * ka) / 255, w = (ka * 255) / A.
inline uint32_t FillOver(uint32_t d, uint32_t kr, uint32_t kg, uint32_t kb, uint32_t ka) {
    const uint32_t da = d >> 24;
    const uint32_t A = da + Div255((255 - da) * ka);
    if (A == 0) return d;
    const uint32_t w = DivSmall(ka * 255, A);
    const uint32_t iw = 256 - w;
    const uint32_t r = ((kr * w) >> 8) + ((((d >> 16) & 0xFF) * iw) >> 8);
    const uint32_t g = ((kg * w) >> 8) + ((((d >> 8) & 0xFF) * iw) >> 8);
    const uint32_t b = ((kb * w) >> 8) + (((d & 0xFF) * iw) >> 8);
    return (A << 24) | (r << 16) | (g << 8) | b;
}

// Additive: channels saturate, destination alpha kept. k are the pre-scaled tint channels k'c
// (255 for white); withAlpha when the source has partial alpha.
inline uint32_t Saturate(uint32_t c) {
    return c > 255 ? 255 : c;
}

inline uint32_t AddWhite(uint32_t s, uint32_t d, bool withAlpha) {
    uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
    if (withAlpha) {
        const uint32_t sa = s >> 24;
        sr = (sr * sa) >> 8;
        sg = (sg * sa) >> 8;
        sb = (sb * sa) >> 8;
    }
    const uint32_t r = Saturate(((d >> 16) & 0xFF) + sr);
    const uint32_t g = Saturate(((d >> 8) & 0xFF) + sg);
    const uint32_t b = Saturate((d & 0xFF) + sb);
    return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

inline uint32_t AddTinted(uint32_t s, uint32_t d, uint32_t kr, uint32_t kg, uint32_t kb,
                          bool withAlpha) {
    uint32_t sr = ((((s >> 16) & 0xFF) * kr) >> 8);
    uint32_t sg = ((((s >> 8) & 0xFF) * kg) >> 8);
    uint32_t sb = (((s & 0xFF) * kb) >> 8);
    if (withAlpha) {
        const uint32_t sa = s >> 24;
        sr = (sr * sa) >> 8;
        sg = (sg * sa) >> 8;
        sb = (sb * sa) >> 8;
    }
    const uint32_t r = Saturate(((d >> 16) & 0xFF) + sr);
    const uint32_t g = Saturate(((d >> 8) & 0xFF) + sg);
    const uint32_t b = Saturate((d & 0xFF) + sb);
    return (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

}  // namespace Vexa::Blend
