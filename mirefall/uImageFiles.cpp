// TGA and JPEG decoding for the textures. The TGA reader stays the game's own: it keeps the
// original's header check (uncompressed true colour only, each refusal with its own message).
#include "uImageFiles.h"

#include <algorithm>

#include "host/jpeg.h"

namespace mirefall {

TgaResult ReadTga(const uint8_t* data, size_t size, TgaImage& out) {
    constexpr size_t kHeader = 18;
    if (size < kHeader) return TgaResult::ShortFile;
    const uint8_t idLength = data[0];
    const uint8_t colorMapType = data[1];
    const uint8_t imageType = data[2];
    const int width = data[12] | data[13] << 8;
    const int height = data[14] | data[15] << 8;
    const int bits = data[16];
    const bool topOrigin = (data[17] & 0x20) != 0;
    if (imageType != 2) return TgaResult::Compressed;
    if (colorMapType != 0) return TgaResult::ColorMapped;
    if (bits != 24 && bits != 32) return TgaResult::NotTrueColor;
    const size_t bpp = size_t(bits / 8);
    const size_t rowBytes = size_t(width) * bpp;
    const size_t need = rowBytes * size_t(height);
    // The image-ID field sits between the header and the pixels.
    const size_t start = kHeader + idLength;
    if (size < start || size - start < need) return TgaResult::ShortFile;
    out.width = width;
    out.height = height;
    out.bytesPerPixel = int(bpp);
    out.pixels.assign(data + start, data + start + need);
    for (size_t i = 0; i + 2 < need; i += bpp) std::swap(out.pixels[i], out.pixels[i + 2]);
    if (!topOrigin) {
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(out.pixels.begin() + ptrdiff_t(size_t(y) * rowBytes),
                             out.pixels.begin() + ptrdiff_t(size_t(y + 1) * rowBytes),
                             out.pixels.begin() + ptrdiff_t(size_t(height - 1 - y) * rowBytes));
    }
    return TgaResult::Ok;
}

bool DecodeJpeg(const uint8_t* data, size_t size, int& width, int& height,
                std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    if (!host::decode_jpeg(data, size, argb, w, h, nullptr, uint32_t(kMaxJpegSide))) return false;
    // The textures take RGBA bytes.
    rgba.resize(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4 + 0] = uint8_t(argb[i] >> 16);
        rgba[i * 4 + 1] = uint8_t(argb[i] >> 8);
        rgba[i * 4 + 2] = uint8_t(argb[i]);
        rgba[i * 4 + 3] = 255;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace mirefall
