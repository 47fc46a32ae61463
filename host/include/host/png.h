// PNG writing and reading (libpng, no SDL): screenshots, references, pictures from bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// PNG encoder behind write_png: the same pixels always give the same bytes (8-bit RGB).
bool encode_png(const uint32_t* argb, int w, int h, int pitch_pixels, std::vector<uint8_t>& out,
                std::string* error = nullptr);
// PNG writer for screenshots (8-bit RGB, deterministic bytes), replaced atomically.
bool write_png(const std::string& path, const uint32_t* argb, int w, int h, int pitch_pixels,
               std::string* error = nullptr);
// Reads a PNG file into 0xAARRGGBB pixels (256 MB of file, 16384 pixels a side at most).
bool read_png(const std::string& path, std::vector<uint32_t>& argb, int& w, int& h,
              std::string* error = nullptr);
// The same from bytes in memory; a picture larger than max_side a side is refused before
// its pixels are decoded.
bool decode_png(const uint8_t* data, size_t size, std::vector<uint32_t>& argb, int& w, int& h,
                std::string* error = nullptr, uint32_t max_side = 16384);

}  // namespace host
