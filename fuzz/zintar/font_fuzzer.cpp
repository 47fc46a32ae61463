// Feeds arbitrary bytes to the engine's font picture (BMP) and metrics readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Bmp.h"
#include "engine/FontMetrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Picture p;
    std::string error;
    if (engine::ReadBmp(data, size, p, &error) &&
        p.argb.size() != size_t(p.width) * size_t(p.height))
        __builtin_trap();
    TFont font;
    engine::ReadFontMetrics(std::string_view(reinterpret_cast<const char*>(data), size), font,
                            &error);
    return 0;
}
