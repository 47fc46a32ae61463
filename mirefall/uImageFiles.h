// Picture readers behind the textures: uncompressed TGA and baseline JPEG (no GL here).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirefall {

enum class TgaResult {
    Ok,
    Compressed,    // image type is not 2
    ColorMapped,   // colour-map type is not 0
    NotTrueColor,  // bits per pixel neither 24 nor 32
    ShortFile,     // fewer pixel bytes than the header promises (or no full header)
};

struct TgaImage {
    int width = 0, height = 0;
    int bytesPerPixel = 0;        // 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  // RGB(A), row 0 the picture's top row
};

// Checks in the original's order: image type, colour-map type, depth, then the data size.
TgaResult ReadTga(const uint8_t* data, size_t size, TgaImage& out);

// Largest picture side the JPEG reader accepts (bigger ones count as undecodable).
constexpr int kMaxJpegSide = 8192;

// Decodes to R, G, B, 255 per texel, row 0 the top row. false on any decoder error.
bool DecodeJpeg(const uint8_t* data, size_t size, int& width, int& height,
                std::vector<uint8_t>& rgba);

}  // namespace mirefall
