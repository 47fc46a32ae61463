// Fuzzes the PNG reader behind read_png: any bytes give a picture of the size it says or an
// error, never a read outside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/automation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);  // the sanitizer sees the exact end
    std::vector<uint32_t> argb;
    int w = 0, h = 0;
    std::string error;
    // A smaller limit than the screenshots' keeps each run's memory small; the path is the same.
    constexpr uint32_t kSide = 1024;
    if (host::decode_png(bytes.data(), bytes.size(), argb, w, h, &error, kSide)) {
        if (w < 1 || h < 1 || w > int(kSide) || h > int(kSide)) std::abort();
        if (argb.size() != size_t(w) * size_t(h)) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
