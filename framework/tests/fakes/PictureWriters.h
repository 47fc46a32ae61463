// Test helpers that make small picture files (TGA, GIF by hand; PNG, JPEG through the libraries).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vexa::Test {

// A fresh empty folder from the test program's scratch root (testing/scratch.h), removed when
// the object dies.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return (root / name).string(); }

  private:
    std::filesystem::path root;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// 18-byte header + little-endian pixels.
std::vector<uint8_t> MakeTGA(int width, int height, const std::vector<uint32_t>& argb,
                             int bitsPerPixel = 32, int descriptor = 0x28);

struct GifOptions {
    bool gif89 = true;
    int transparentIndex = -1;  // graphic control extension with the transparency flag when >= 0
    bool interlaced = false;
    bool localTable = false;    // put the palette in the image descriptor instead of the screen
    bool commentBlock = false;  // an extension block that must be skipped
    // 0: literal 9-bit codes. Otherwise real LZW compression with this minimum code size (2-8),
    // codes growing to 12 bits; when the table is full, a clear code or (clearWhenFull false) none.
    int lzwCodeSize = 0;
    bool clearWhenFull = true;
};
// Palette of up to 256 colours (0xRRGGBB); indices row by row in display order.
std::vector<uint8_t> MakeGIF(int width, int height, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& indices, const GifOptions& options = {});

enum class PngLayout { RGBA, RGB, Gray1, PaletteWithAlpha, GrayAlpha, RGB16 };
// Pixels 0xAARRGGBB; layouts without alpha ignore it; Gray1 takes bit 0 of blue.
std::vector<uint8_t> MakePNG(int width, int height, const std::vector<uint32_t>& argb,
                             PngLayout layout, bool interlaced = false);

// Quality-100 baseline JPEG of 0xRRGGBB pixels (or greyscale from the blue byte).
std::vector<uint8_t> MakeJPEG(int width, int height, const std::vector<uint32_t>& rgb,
                              bool grey = false, bool progressive = false);

}  // namespace Vexa::Test
