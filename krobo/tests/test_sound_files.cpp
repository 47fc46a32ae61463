// The generated sound effects: no clipping headroom lost, and the pick-up free of mirrored
// partials above 11 kHz (they were heard as a hiss once the mixer converted the rate).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Pcm {
    int rate = 0;
    std::vector<float> samples;  // mono, -1 .. 1
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + size_t(i)])) << (8 * i);
    return v;
}

// 16-bit PCM WAV, the first channel.
Pcm ReadWav(const std::string& name) {
    const char* r = std::getenv("QUINTET_RUN_DIR");
    std::ifstream in(std::string(r ? r : "") + "/data/sounds/" + name, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), {});
    Pcm p;
    int channels = 1;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t len = Le(b, at + 4, 4);
        if (id == "fmt ") {
            channels = int(Le(b, at + 10, 2));
            p.rate = int(Le(b, at + 12, 4));
            EXPECT_EQ(Le(b, at + 22, 2), 16u) << name;
        } else if (id == "data") {
            for (size_t i = at + 8; i + 2 <= at + 8 + len && i + 2 <= b.size();
                 i += size_t(2 * channels))
                p.samples.push_back(float(int16_t(Le(b, i, 2))) / 32768.0f);
        }
        at += 8 + len + (len & 1);
    }
    return p;
}

double PeakDb(const Pcm& p) {
    float peak = 0;
    for (float v : p.samples) peak = std::max(peak, std::fabs(v));
    return 20 * std::log10(std::max(peak, 1e-9f));
}

// Power spectrum (Hann window, zero-padded to a power of two), bin k at k * rate / size.
std::vector<double> Spectrum(const std::vector<float>& x, size_t& size) {
    size = 1;
    while (size < x.size()) size *= 2;
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(x.size() - 1)));
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len *= 2) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> u = 1;
            for (size_t k = 0; k < len / 2; ++k, u *= w) {
                const std::complex<double> t = a[i + k + len / 2] * u;
                a[i + k + len / 2] = a[i + k] - t;
                a[i + k] += t;
            }
        }
    }
    std::vector<double> power(size / 2);
    for (size_t k = 0; k < size / 2; ++k) power[k] = std::norm(a[k]);
    return power;
}

}  // namespace

TEST(SoundFiles, EffectsPeakAtOrUnderMinusOneDb) {
    for (const char* name : {"pickup.wav", "ow.wav"}) {
        SCOPED_TRACE(name);
        const Pcm p = ReadWav(name);
        ASSERT_GT(p.samples.size(), 1000u);
        EXPECT_LE(PeakDb(p), -1.0);
        EXPECT_GT(PeakDb(p), -6.0);  // still heard
    }
}

TEST(SoundFiles, PickupHasNothingAbove11kHz) {
    const Pcm p = ReadWav("pickup.wav");
    ASSERT_GT(p.samples.size(), 1000u);
    // At 22050 Hz or less the file itself cannot hold it, but the mixer's images would: the
    // chime is written at a rate that keeps the band above 11 kHz in the file, and empty.
    ASSERT_GE(p.rate, 32000);
    size_t size = 0;
    const std::vector<double> power = Spectrum(p.samples, size);
    double peak = 0, high = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        peak = std::max(peak, power[k]);
        if (double(k) * p.rate / double(size) > 11000) high = std::max(high, power[k]);
    }
    EXPECT_LT(10 * std::log10(high / peak), -40.0);
}
