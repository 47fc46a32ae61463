// The resource archive "resources.asdb": a ZIP file of PNG pictures with their pattern sizes
// and pre-rendered font atlases with metrics (layout in krobo/NOTES.md).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pack {

struct ArchiveImage {
    std::string name;
    int width = 0, height = 0;  // whole picture
    int patternWidth = 0, patternHeight = 0;
    int patternCount = 1;
    std::vector<uint32_t> argb;  // width*height straight 0xAARRGGBB
};

struct ArchiveGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // cell in the atlas
    int advance = 0, bearingX = 0, bearingY = 0;
    bool present = false;
};

struct ArchiveFont {
    std::string name;
    int lineHeight = 0, ascent = 0;
    ArchiveGlyph glyphs[256];  // by cp1251 byte
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // white letters, coverage in alpha
};

struct ArchiveContents {
    std::vector<ArchiveImage> images;
    std::vector<ArchiveFont> fonts;
};

// Decodes a PNG held in memory into straight ARGB; false when it is not a readable PNG.
bool DecodePng(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint32_t>& argb);

// Reads the archive from memory; false with *error naming the entry at fault.
bool ReadArchive(const uint8_t* data, size_t size, ArchiveContents& out, std::string* error);

}  // namespace pack
