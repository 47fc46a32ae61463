// What both sound fuzzers check of a loaded sound: its mixer copy, and that its cache file
// reads back to the same sound.
#pragma once

#include <cstdlib>

#include "host/audio.h"
#include "sound/SoundReaders.h"

namespace Vexa {

// The source time the fuzzers' "dep " lookups report for every name.
inline constexpr uint64_t kFuzzSourceTime = 0x01D9A1B2C3D4E5F6ull;

inline void CheckLoadedSound(SoundBuffer& sound) {
    const auto pcm = sound.Pcm();
    if (!pcm || pcm->frames() != sound.bytes.size() / size_t(sound.format.BlockAlign()))
        std::abort();
    const auto cache = BuildCacheFile(sound, "fuzz.ogg", kFuzzSourceTime);
    const auto back = ReadWavSound(cache.data(), cache.size(),
                                   [](const std::string&) { return kFuzzSourceTime; });
    if (!back || back->bytes != sound.bytes || back->format.channels != sound.format.channels ||
        back->format.rate != sound.format.rate || back->format.bits != sound.format.bits)
        std::abort();
}

}  // namespace Vexa
