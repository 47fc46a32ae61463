// Row kernels of the software blitter; each gives exactly the integer formulas of BlendMath.h.
#include "graphics/BltKernels.h"

#include <cstring>

#include "graphics/BlendMath.h"

namespace Vexa::Kernels {

namespace {
inline int AlphaClass(uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? 0 : (a == 255 ? 1 : 2);
}
} // namespace

void FastRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n) {
    int x = 0;
    while (x < n) {
        int run = rle[x];
        if (run > n - x)
            run = n - x;
        switch (AlphaClass(src[x])) {
        case 1:
            std::memcpy(dst + x, src + x, size_t(run) * sizeof(uint32_t));
            break;
        case 2:
            for (int i = x; i < x + run; ++i)
                dst[i] = Blend::FastOver(src[i], dst[i]);
            break;
        default:
            break;
        }
        x += run;
    }
}

void GeneralRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, uint32_t kr, uint32_t kg,
                uint32_t kb, uint32_t ka) {
    int x = 0;
    while (x < n) {
        int run = rle != nullptr ? rle[x] : n - x;
        if (run > n - x)
            run = n - x;
        if (rle == nullptr || (src[x] >> 24) != 0) {
            for (int i = x; i < x + run; ++i)
                dst[i] = Blend::GeneralOver(src[i], dst[i], kr, kg, kb, ka);
        }
        x += run;
    }
}

void AddRow(const uint32_t* src, const uint8_t* rle, uint32_t* dst, int n, bool white, bool withAlpha,
            uint32_t kr, uint32_t kg, uint32_t kb) {
    int x = 0;
    while (x < n) {
        int run = rle != nullptr ? rle[x] : n - x;
        if (run > n - x)
            run = n - x;
        // With alpha in use, a transparent run adds nothing.
        if (!(withAlpha && rle != nullptr && (src[x] >> 24) == 0)) {
            if (white) {
                for (int i = x; i < x + run; ++i)
                    dst[i] = Blend::AddWhite(src[i], dst[i], withAlpha);
            } else {
                for (int i = x; i < x + run; ++i)
                    dst[i] = Blend::AddTinted(src[i], dst[i], kr, kg, kb, withAlpha);
            }
        }
        x += run;
    }
}

} // namespace Vexa::Kernels
