// Fuzz target: the forms' BMP reader, which loads Bo's and the cells' pictures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    forms::TBmpPixels pic;
    std::string error;
    if (forms::ReadBmp(data, size, pic, &error) &&
        pic.Argb.size() != size_t(pic.Width) * size_t(pic.Height))
        __builtin_trap();
    return 0;
}
