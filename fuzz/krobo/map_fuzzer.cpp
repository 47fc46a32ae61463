// Map file reader: any bytes parse without harm, and what parses completely writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMapFile m;
    std::string error;
    if (ParseMapFile(data, size, m, &error)) {
        const std::vector<uint8_t> out = WriteMapFile(m);
        if (out.size() > size || !std::equal(out.begin(), out.end(), data)) std::abort();
    }
    return 0;
}
