// The sound file readers of LoadSound (WAV with its "dep " chunk, Ogg Vorbis, Sun audio) and
// the WAV cache file written after decoding a compressed sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/SoundBuffer.h"

namespace Vexa {

// The last-write time of the named file as a Windows file time (100 ns steps since 1601),
// 0 when there is no such file. "\" in the name is a folder separator.
uint64_t FileTimeOf(const std::string& name);
using FileTimeLookup = std::function<uint64_t(const std::string& name)>;

// RIFF WAVE, PCM only. A "dep " chunk names the file the cache was made from; its stored time
// must equal fileTime(name), else the cache is stale and refused. nullptr on any failure.
std::unique_ptr<SoundBuffer> ReadWavSound(const uint8_t* data, size_t size,
                                          const FileTimeLookup& fileTime);
// Sun audio ".snd": µ-law expanded to 16 bits, 8-bit linear kept as 8 bits.
std::unique_ptr<SoundBuffer> ReadSunAudio(const uint8_t* data, size_t size);
// Ogg Vorbis through vorbisfile, the file read whole by ReadSoundFile.
std::unique_ptr<SoundBuffer> ReadOggFile(const std::string& path);
// The same over a file's bytes in memory (the fuzzer's entry).
std::unique_ptr<SoundBuffer> ReadOggSound(const uint8_t* data, size_t size);

// G.711 µ-law to 16-bit linear.
int16_t MuLawToLinear(uint8_t code);

// The cache file bytes: a WAV file with a "dep " chunk naming the source and its time.
std::vector<uint8_t> BuildCacheFile(const SoundBuffer& sound, const std::string& sourceName,
                                    uint64_t sourceTime);
// Replaces the file as a whole (readers never see half a cache); false when it cannot.
bool WriteCacheFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The whole file, or false when it cannot be read. "\" is a folder separator. Only a regular
// file of at most host::kReadLimit (64 MB, minutes of Ogg; the games' sounds are far smaller)
// is read: a folder, FIFO or device fails at once.
bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace Vexa
