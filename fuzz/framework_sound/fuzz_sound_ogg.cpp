// Fuzzes the sound manager's Ogg Vorbis reader (vorbisfile over the file's bytes in memory).
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto sound = Vexa::ReadOggSound(data, size)) Vexa::CheckLoadedSound(*sound);
    return 0;
}
