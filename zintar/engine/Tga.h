// The engine's own TGA picture reader (true colour and grey, raw or run-length packed).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // straight alpha, rows from the top
};

// False with *error set when the data is not a TGA picture it can read.
bool ReadTga(const uint8_t* data, size_t size, Picture& out, std::string* error);

}  // namespace engine
