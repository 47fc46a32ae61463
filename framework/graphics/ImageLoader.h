// Reading pictures (TGA, JPEG, PNG, GIF) into plain 32-bit pixel arrays, with alpha companions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexa {

// Largest accepted width or height.
constexpr int kMaxImageDimension = 16384;

// A decoded picture: width x height pixels 0xAARRGGBB, rows from the top.
struct LoadedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

using LoadedImagePtr = std::unique_ptr<LoadedImage>;

// Chooses the reader by extension (or tries all four for none); nothing when no file could be read.
LoadedImagePtr LoadImageFromFile(const std::string& path, bool lookForAlpha);

LoadedImagePtr ReadTGAImage(const std::string& path);
LoadedImagePtr ReadJPEGImage(const std::string& path);
LoadedImagePtr ReadPNGImage(const std::string& path);
LoadedImagePtr ReadGIFImage(const std::string& path);

// The same readers over bytes in memory; maxPixels bounds width x height (the fuzzers lower it).
constexpr uint64_t kMaxImagePixels = uint64_t(kMaxImageDimension) * kMaxImageDimension;
LoadedImagePtr DecodeTGA(const uint8_t* data, size_t size, uint64_t maxPixels = kMaxImagePixels);
LoadedImagePtr DecodeJPEG(const uint8_t* data, size_t size, uint64_t maxPixels = kMaxImagePixels);
LoadedImagePtr DecodePNG(const uint8_t* data, size_t size, uint64_t maxPixels = kMaxImagePixels);
LoadedImagePtr DecodeGIF(const uint8_t* data, size_t size, uint64_t maxPixels = kMaxImagePixels);

// Splits a path into stem and extension (extension includes the dot; empty when none).
void SplitImagePath(const std::string& path, std::string& stem, std::string& extension);

}  // namespace Vexa
