// Fuzzes the JPEG picture reader with arbitrary file contents.
#include <cstddef>
#include <cstdint>

#include "graphics/ImageLoader.h"

// Large enough for every code path, small enough that one input cannot exhaust memory.
constexpr uint64_t kFuzzMaxPixels = uint64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Vexa::LoadedImagePtr image = Vexa::DecodeJPEG(data, size, kFuzzMaxPixels);
    if (image && image->pixels.size() != size_t(image->width) * size_t(image->height))
        __builtin_trap();
    return 0;
}
