// Feeds arbitrary bytes to the engine's TGA reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Picture p;
    std::string error;
    if (engine::ReadTga(data, size, p, &error) &&
        p.argb.size() != size_t(p.width) * size_t(p.height))
        __builtin_trap();
    return 0;
}
