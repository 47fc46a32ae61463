// Loudness figures of sounds and songs as a player hears them: peak and RMS in dB below full
// scale, the RMS taken over the part that sounds (silent lead-ins, gaps and tails left out).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/sound.h"

namespace kit {

struct Loudness {
    double peak_db = -120;  // highest sample
    double rms_db = -120;   // over the sounding 50 ms windows
    double seconds = 0;     // whole length
    double sounding_seconds = 0;
};

// A 50 ms window sounds when its RMS is within this of the loudest window (and above -70 dB).
inline constexpr double kSoundingRangeDb = 30.0;
// An effect may sit at most this far above the quietest song of its game.
inline constexpr double kEffectHeadroomDb = 6.0;

Loudness measure(const int16_t* samples, size_t count, int channels, int rate);
Loudness measure(const Sound& s);
// Decodes a file through the games' own decoders (host): WAV, Ogg Vorbis, MP3, or a tracker
// module played once through. Throws kit::Error when it cannot be decoded.
Loudness measure_file(const std::string& path);
// Scales s so its sounding RMS is rms_db, lowered when that would put a peak above peak_db.
void set_loudness(Sound& s, double rms_db, double peak_db = -1.0);

struct MixEntry {
    std::string name;
    bool song = false;
    Loudness loudness;
};
struct MixReport {
    std::vector<MixEntry> entries;
    double quietest_song_db = -120;
    std::vector<std::string> too_loud;  // effects more than kEffectHeadroomDb above it
    std::string table() const;          // one line per entry, for the build log
};
// Measures every file of the song and effect folders (sorted by name).
MixReport check_mix(const std::string& songs_dir, const std::string& effects_dir);

}  // namespace kit
