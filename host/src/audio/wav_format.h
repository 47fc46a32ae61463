// Internal: the RIFF WAVE chunk walker shared by the whole-file decoder and the WAV stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace host::audio {

struct WavInfo {
    int rate = 0;
    int channels = 0;
    int bits = 0;            // 8 (unsigned) or 16 (signed little-endian)
    size_t data_offset = 0;  // first byte of the samples in the file
    size_t frames = 0;       // whole frames inside the data chunk
    size_t frame_bytes() const { return static_cast<size_t>(channels) * (bits / 8); }
};

// Finds "fmt " and "data" in a RIFF WAVE image; never reads outside [data, data + size).
bool parse_wav(const uint8_t* data, size_t size, WavInfo& info, std::string* error);

// Converts frames of the data chunk to 16-bit interleaved samples.
void convert_wav_frames(const WavInfo& info, const uint8_t* src, size_t frames, int16_t* out);

}  // namespace host::audio
