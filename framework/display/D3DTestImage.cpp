// The 3D test's picture.
#include "display/D3DTestImage.h"

namespace Vexa {

D3DTestImage::D3DTestImage() {
    Create(kSize, kSize);
    uint32_t* p = GetPixels();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Quadrants: opaque colour ramp, half alpha, a soft alpha ramp and a transparent one.
            const uint32_t r = uint32_t(x * 8), g = uint32_t(y * 8), b = uint32_t((x + y) * 4);
            uint32_t a = 255;
            if (x >= kSize / 2 && y < kSize / 2) a = 128;
            if (x < kSize / 2 && y >= kSize / 2) a = uint32_t(x * 16);
            if (x >= kSize / 2 && y >= kSize / 2) a = 0;
            p[y * kSize + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    PixelsChanged();
}

}  // namespace Vexa
