// Colours as the pack packs them: 0xAABBGGRR (red in the lowest byte).
#pragma once
#include <cstdint>

namespace pack {

inline uint32_t AbgrToArgb(uint32_t c) {
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}
inline uint8_t ColorR(uint32_t c) {
    return uint8_t(c);
}
inline uint8_t ColorG(uint32_t c) {
    return uint8_t(c >> 8);
}
inline uint8_t ColorB(uint32_t c) {
    return uint8_t(c >> 16);
}
inline uint8_t ColorA(uint32_t c) {
    return uint8_t(c >> 24);
}
inline uint32_t MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

}  // namespace pack
