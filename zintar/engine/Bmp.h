// The engine's own BMP reader for font pictures (24-bit colour-keyed or 32-bit with alpha).
#pragma once
#include "Tga.h"

namespace engine {

// 24-bit: black is transparent; 32-bit: the fourth byte is alpha. False with *error set.
bool ReadBmp(const uint8_t* data, size_t size, Picture& out, std::string* error);

}  // namespace engine
