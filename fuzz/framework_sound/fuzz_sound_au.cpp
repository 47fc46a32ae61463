// Fuzzes the sound manager's Sun audio reader.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto sound = Vexa::ReadSunAudio(data, size)) Vexa::CheckLoadedSound(*sound);
    return 0;
}
