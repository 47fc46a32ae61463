// Sound buffer and the sound file writers: WAV PCM, Sun .au, Ogg Vorbis, MP3.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/io.h"

namespace kit {

// Interleaved float samples in -1..1 (values outside are clipped when written).
struct Sound {
    int rate = 22050;
    int channels = 1;
    std::vector<float> samples;

    Sound() = default;
    Sound(int rate_, int channels_, size_t frames)
        : rate(rate_), channels(channels_), samples(frames * size_t(channels_)) {}
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return rate ? double(frames()) / rate : 0.0; }
};

// RIFF WAVE PCM; bits 8 (unsigned) or 16 (signed). Triangular dither is not used: same bytes
// always.
Bytes encode_wav(const Sound& s, int bits = 16);

enum class AuEncoding { MuLaw = 1, Linear8 = 2 };
// Sun audio: ".snd", offset 24, size, encoding, rate, channels (big-endian), then data.
// Linear8 samples are signed two's complement, as the format defines.
Bytes encode_au(const Sound& s, AuEncoding enc = AuEncoding::MuLaw);
uint8_t linear_to_mulaw(int16_t pcm);  // G.711
int16_t mulaw_to_linear(uint8_t mu);

// Ogg Vorbis (libvorbisenc, VBR quality -0.1..1.0, fixed stream serial: deterministic).
Bytes encode_ogg(const Sound& s, float quality = 0.4f);
// MPEG-1/2 layer III (libmp3lame, CBR kbps, no ID3 tag).
Bytes encode_mp3(const Sound& s, int kbps = 128);

// Writes by extension: .wav (16-bit) .au (µ-law) .ogg .mp3; throws otherwise.
void save_sound(const std::string& path, const Sound& s);

}  // namespace kit
