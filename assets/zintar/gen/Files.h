// Picture encoders for zintar: 32-bit TGA with alpha and 32-bit BMP with alpha.
#pragma once
#include "kit/image.h"
#include "kit/io.h"

namespace zgen {

// Uncompressed true colour, B,G,R,A, rows from the top (descriptor 0x28).
kit::Bytes EncodeTga32(const kit::Image& img);
// BI_RGB, 32 bits, bottom-up rows, the fourth byte of each pixel is its alpha.
kit::Bytes EncodeBmp32(const kit::Image& img);

}  // namespace zgen
