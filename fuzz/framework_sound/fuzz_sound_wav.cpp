// Fuzzes the sound manager's WAV reader, "dep " chunks included.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Names starting with "m" match the stored time; others read as a missing source (0).
    auto times = [](const std::string& name) -> uint64_t {
        return !name.empty() && name[0] == 'm' ? Vexa::kFuzzSourceTime : 0;
    };
    if (auto sound = Vexa::ReadWavSound(data, size, times)) Vexa::CheckLoadedSound(*sound);
    return 0;
}
