// JPEG writing and reading from bytes (libjpeg, no SDL).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Baseline JPEG of 0xAARRGGBB pixels (alpha dropped), quality 1..100, optimised Huffman
// tables: the same pixels and quality always give the same bytes.
bool encode_jpeg(const uint32_t* argb, int w, int h, int pitch_pixels, int quality,
                 std::vector<uint8_t>& out, std::string* error = nullptr);
// Decodes a JPEG (greyscale, RGB or CMYK) into opaque 0xFFRRGGBB pixels; a picture larger than
// max_side a side is refused before its pixels are decoded.
bool decode_jpeg(const uint8_t* data, size_t size, std::vector<uint32_t>& argb, int& w, int& h,
                 std::string* error = nullptr, uint32_t max_side = 16384);

}  // namespace host
