// libFuzzer target: the tracker-module decoder (MOD, XM, S3M, IT, ...), played once must refuse or
// decode any bytes without reading outside them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    check_stream(host::open_module(std::move(bytes), 0, &error), error);
    return 0;
}
