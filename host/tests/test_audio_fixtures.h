// Small sound fixtures made in memory for the audio tests: WAV images, sines, a tone detector.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace audio_fixtures {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void put_chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body,
                      bool pad = true) {
    b.insert(b.end(), id, id + 4);
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && (body.size() & 1)) b.push_back(0);
}
inline std::vector<uint8_t> fmt_body(int tag, int channels, int rate, int bits) {
    std::vector<uint8_t> f;
    put16(f, tag);
    put16(f, channels);
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate) * uint32_t(channels * bits / 8));
    put16(f, channels * bits / 8);
    put16(f, bits);
    return f;
}
// Sample bytes of a data chunk: 16-bit little-endian, or 8-bit unsigned from the high byte.
inline std::vector<uint8_t> data_body(const std::vector<int16_t>& s, int bits) {
    std::vector<uint8_t> d;
    for (int16_t v : s) {
        if (bits == 8)
            d.push_back(uint8_t((v >> 8) + 128));
        else
            put16(d, uint16_t(v));
    }
    return d;
}
// "RIFF" size "WAVE" + chunks; riff_size < 0 means the correct one.
inline std::vector<uint8_t> riff(const std::vector<uint8_t>& chunks, int64_t riff_size = -1) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    put32(b, riff_size < 0 ? uint32_t(chunks.size() + 4) : uint32_t(riff_size));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
inline std::vector<uint8_t> make_wav(int rate, int channels, int bits,
                                     const std::vector<int16_t>& samples) {
    std::vector<uint8_t> c;
    put_chunk(c, "fmt ", fmt_body(1, channels, rate, bits));
    put_chunk(c, "data", data_body(samples, bits));
    return riff(c);
}

inline std::vector<int16_t> sine(int rate, int channels, double hz, double seconds,
                                 double amp = 12000) {
    size_t frames = size_t(rate * seconds);
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = int16_t(std::lround(amp * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}

// Goertzel power of one channel at a frequency, normalised by the sample count.
inline double tone_power(const std::vector<int16_t>& s, int channels, int channel, int rate,
                         double hz) {
    double w = 2 * M_PI * hz / rate, k = 2 * std::cos(w), s1 = 0, s2 = 0;
    size_t n = s.size() / channels;
    for (size_t i = 0; i < n; ++i) {
        double s0 = s[i * channels + channel] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / double(n * n);
}

inline double rms(const int16_t* s, size_t n) {
    double e = 0;
    for (size_t i = 0; i < n; ++i) e += double(s[i]) * s[i];
    return n ? std::sqrt(e / n) : 0;
}

}  // namespace audio_fixtures
