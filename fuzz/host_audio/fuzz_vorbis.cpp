// libFuzzer target: the Ogg Vorbis decoder must refuse or decode any bytes without reading outside
// them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    check_stream(host::open_vorbis(std::move(bytes), &error), error);
    return 0;
}
