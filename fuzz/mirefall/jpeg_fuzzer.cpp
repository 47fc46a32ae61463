// Fuzzes mirefall's JPEG texture reader: decoder errors come back as false, never a crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "uImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (mirefall::DecodeJpeg(data, size, w, h, rgba)) {
        if (rgba.size() != size_t(w) * size_t(h) * 4) __builtin_trap();
    }
    return 0;
}
