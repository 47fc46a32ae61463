// Fuzzes mirefall's TGA texture reader: any bytes give a result, never a bad read.
#include <cstddef>
#include <cstdint>

#include "uImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mirefall::TgaImage img;
    if (mirefall::ReadTga(data, size, img) == mirefall::TgaResult::Ok) {
        const size_t expected = size_t(img.width) * size_t(img.height) * size_t(img.bytesPerPixel);
        if (img.pixels.size() != expected) __builtin_trap();
    }
    return 0;
}
