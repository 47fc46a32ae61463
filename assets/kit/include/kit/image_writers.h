// Picture file writers: PNG, JPEG, TGA, GIF89a, BMP (byte-identical output for identical input).
#pragma once
#include <string>

#include "kit/image.h"
#include "kit/io.h"

namespace kit {

struct PngOptions {
    bool alpha = true;  // false: 8-bit RGB, alpha dropped
};
Bytes encode_png(const Image& img, const PngOptions& opt = {});

// Baseline RGB JPEG (alpha dropped), quality 1..100.
Bytes encode_jpeg(const Image& img, int quality = 90);

struct TgaOptions {
    int bits = 32;           // 24 (B,G,R) or 32 (B,G,R,A)
    bool top_origin = true;  // rows from the top: descriptor 0x28 at 32 bits, 0x20 at 24
};
// Uncompressed true colour (image type 2), no ID field, no colour map.
// 32 bits top-origin gives descriptor 0x28, the layout varkon's reader requires.
Bytes encode_tga(const Image& img, const TgaOptions& opt = {});

// Palette picture for GIF: index per pixel into palette (at most 256 entries).
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> index;
    std::vector<Rgba> palette;
    int transparent = -1;  // palette index shown transparent, -1 none
};
// Exact palette when the picture has at most max_colors colours (pixels with alpha < 128
// share one transparent entry), else a median-cut palette with nearest-colour mapping.
Indexed quantize(const Image& img, int max_colors = 256);
// GIF89a, one image, global colour table, graphic control extension when transparent >= 0,
// own LZW encoder.
Bytes encode_gif(const Indexed& img);
Bytes encode_gif(const Image& img);  // quantize() then encode

// 24-bit BI_RGB, rows bottom-up padded to 4 bytes (alpha dropped).
Bytes encode_bmp(const Image& img);

// Writes by extension: .png .jpg .tga .gif .bmp (defaults of each writer); throws otherwise.
void save_image(const std::string& path, const Image& img);

// Reads PNG (libpng) back into an Image; for tools and tests.
Image decode_png(const Bytes& data);

}  // namespace kit
