// Sound writers read back through the host decoders (WAV, Vorbis, MP3) and a Sun-audio check.
#include <gtest/gtest.h>

#include <cmath>

#include "host/audio.h"
#include "kit/sound.h"
#include "kit/synth.h"
#include "readers.h"

using namespace kit;

namespace {

Sound chirp(int rate, int channels, double seconds) {
    Sound s(rate, channels, size_t(seconds * rate));
    for (size_t i = 0; i < s.frames(); ++i)
        for (int c = 0; c < channels; ++c)
            s.samples[i * size_t(channels) + size_t(c)] =
                float(0.6 * std::sin(2 * M_PI * (220.0 + 300.0 * i / rate) * i / rate + c));
    return s;
}

// Best normalised correlation of a decoded signal with the source over small lags
// (lossy codecs may add an encoder delay).
double correlation(const Sound& src, const host::Pcm& pcm) {
    double best = 0;
    for (int lag = 0; lag < 3000; lag += 1) {
        double xy = 0, xx = 0, yy = 0;
        const size_t n =
            std::min(src.frames(), pcm.frames() > size_t(lag) ? pcm.frames() - size_t(lag) : 0);
        for (size_t i = 0; i < n; i += 3) {
            const double x = src.samples[i * size_t(src.channels)];
            const double y = pcm.samples[(i + size_t(lag)) * size_t(pcm.channels)] / 32768.0;
            xy += x * y, xx += x * x, yy += y * y;
        }
        if (xx > 0 && yy > 0) best = std::max(best, xy / std::sqrt(xx * yy));
        if (best > 0.98) break;
    }
    return best;
}

}  // namespace

TEST(WavWriter, DecodesToTheSameSamplesAt8And16Bits) {
    for (int channels : {1, 2})
        for (int bits : {8, 16}) {
            SCOPED_TRACE(testing::Message() << channels << " ch " << bits << " bit");
            const Sound s = chirp(11025, channels, 0.1);
            const Bytes b = encode_wav(s, bits);
            host::Pcm pcm;
            std::string err;
            ASSERT_TRUE(host::decode_wav(b.data(), b.size(), pcm, &err)) << err;
            EXPECT_EQ(pcm.rate, 11025);
            EXPECT_EQ(pcm.channels, channels);
            ASSERT_EQ(pcm.samples.size(), s.samples.size());
            const double tol = bits == 8 ? 1.0 / 100 : 1.0 / 16000;
            for (size_t i = 0; i < s.samples.size(); ++i)
                ASSERT_NEAR(pcm.samples[i] / 32768.0, s.samples[i], tol) << i;
        }
    // Odd data sizes get the pad byte; clipping keeps out-of-range values at full scale.
    Sound odd(8000, 1, 3);
    odd.samples = {2.0f, -2.0f, 0.0f};
    const Bytes b = encode_wav(odd, 8);
    EXPECT_EQ(b.size(), 44u + 4u);
    EXPECT_EQ(b[44], 255);
    EXPECT_EQ(b[45], 1);
    EXPECT_THROW(encode_wav(odd, 12), Error);
}

TEST(AuWriter, HeaderAndMuLawMatchesG711) {
    Sound s(8000, 1, 4);
    s.samples = {0.0f, 0.5f, -0.5f, 1.0f};
    const Bytes b = encode_au(s, AuEncoding::MuLaw);
    ASSERT_EQ(b.size(), 24u + 4u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), ".snd");
    EXPECT_EQ(kit_test::be32(b, 4), 24u);
    EXPECT_EQ(kit_test::be32(b, 8), 4u);
    EXPECT_EQ(kit_test::be32(b, 12), 1u);
    EXPECT_EQ(kit_test::be32(b, 16), 8000u);
    EXPECT_EQ(kit_test::be32(b, 20), 1u);
    EXPECT_EQ(b[24], 0xFF);  // G.711 silence
    // Every 16-bit value survives mu-law within its step size.
    for (int v = -32768; v < 32768; v += 97) {
        const int back = mulaw_to_linear(linear_to_mulaw(int16_t(v)));
        EXPECT_LE(std::abs(back - std::clamp(v, -32635, 32635)), std::max(8, std::abs(v) / 16))
            << v;
    }
    const Bytes lin = encode_au(s, AuEncoding::Linear8);
    EXPECT_EQ(kit_test::be32(lin, 12), 2u);
    EXPECT_EQ(int8_t(lin[25]), 64);
    EXPECT_EQ(int8_t(lin[26]), -64);
}

TEST(OggWriter, DecodesThroughVorbisfileWithLengthAndShape) {
    const Sound s = chirp(22050, 1, 1.0);
    const Bytes b = encode_ogg(s);
    EXPECT_EQ(b, encode_ogg(s));  // deterministic
    std::string err;
    auto st = host::open_vorbis(b, &err);
    ASSERT_TRUE(st) << err;
    EXPECT_EQ(st->rate(), 22050);
    EXPECT_EQ(st->channels(), 1);
    host::Pcm pcm;
    ASSERT_TRUE(host::decode_all(*st, pcm));
    EXPECT_NEAR(double(pcm.frames()), double(s.frames()), 64.0);
    EXPECT_GT(correlation(s, pcm), 0.95);
    const Sound st2 = chirp(44100, 2, 0.3);
    auto stereo = host::open_vorbis(encode_ogg(st2), &err);
    ASSERT_TRUE(stereo) << err;
    EXPECT_EQ(stereo->channels(), 2);
}

TEST(Mp3Writer, DecodesThroughMpg123) {
    const Sound s = chirp(22050, 1, 1.0);
    const Bytes b = encode_mp3(s, 96);
    EXPECT_EQ(b, encode_mp3(s, 96));
    std::string err;
    auto st = host::open_mp3(b, &err);
    ASSERT_TRUE(st) << err;
    EXPECT_EQ(st->rate(), 22050);
    host::Pcm pcm;
    ASSERT_TRUE(host::decode_all(*st, pcm));
    // Layer III adds encoder delay and padding, but not more than a few frames.
    EXPECT_GE(double(pcm.frames()), double(s.frames()) * 0.98);
    EXPECT_LE(double(pcm.frames()), double(s.frames()) + 4 * 1152.0);
    EXPECT_GT(correlation(s, pcm), 0.9);
}

TEST(SoundWriters, RefuseImpossibleFormats) {
    Sound s(22050, 3, 10);
    EXPECT_THROW(encode_wav(s), Error);
    Sound slow(100, 1, 10);
    EXPECT_THROW(encode_ogg(slow), Error);
    EXPECT_THROW(save_sound("/tmp/a.flac", Sound(22050, 1, 10)), Error);
}
