// Resource archive reader: ZIP, index lines, PNG pictures and font metrics from any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pack/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pack::ArchiveContents c;
    std::string error;
    if (pack::ReadArchive(data, size, c, &error)) {
        for (const auto& i : c.images)
            if (i.argb.size() != size_t(i.width) * size_t(i.height)) __builtin_trap();
    }
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    pack::DecodePng(data, size, w, h, argb);
    return 0;
}
