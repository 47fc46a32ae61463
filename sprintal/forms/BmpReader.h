// Reader of Windows BMP pictures (uncompressed 24- and 32-bit, 8-bit palette) into ARGB pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace forms {

struct TBmpPixels {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Argb;  // top row first, 0xFFRRGGBB
};

// False with *error saying what is wrong when the bytes are not a picture this reader knows.
bool ReadBmp(const uint8_t* data, size_t size, TBmpPixels& out, std::string* error);

}  // namespace forms
