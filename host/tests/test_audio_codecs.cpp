// Tests of the Ogg Vorbis, MP3 and tracker-module streams on fixtures encoded in memory.
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cstdlib>

#include "host/audio.h"
#include "kit/sound.h"
#include "test_audio_fixtures.h"

using namespace host;
using namespace audio_fixtures;

namespace {

// Ogg Vorbis fixtures come from the data kit's writer (quality 0.4), as the games' own do.
std::vector<uint8_t> encode_ogg(const std::vector<int16_t>& s, int rate, int channels) {
    kit::Sound snd(rate, channels, s.size() / size_t(channels));
    for (size_t i = 0; i < s.size(); ++i) snd.samples[i] = float(s[i]) / 32768.0f;
    return kit::encode_ogg(snd, 0.4f);
}

// MP3 with the encoder's Info tag (the kit writes none): the decoder's gapless path needs it.
std::vector<uint8_t> encode_mp3(const std::vector<int16_t>& s, int rate, int channels) {
    lame_t l = lame_init();
    lame_set_in_samplerate(l, rate);
    lame_set_out_samplerate(l, rate);
    lame_set_num_channels(l, channels);
    lame_set_mode(l, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(l, 96);
    lame_set_quality(l, 5);
    lame_set_bWriteVbrTag(l, 1);  // the Info tag carries the encoder delay for gapless decoding
    EXPECT_GE(lame_init_params(l), 0);
    size_t frames = s.size() / channels;
    std::vector<uint8_t> out(frames * 5 / 4 + 7200 + 65536);
    int n;
    if (channels == 1)
        n = lame_encode_buffer(l, s.data(), s.data(), int(frames), out.data(), int(out.size()));
    else
        n = lame_encode_buffer_interleaved(l, const_cast<short*>(s.data()), int(frames), out.data(),
                                           int(out.size()));
    EXPECT_GE(n, 0);
    int m = lame_encode_flush(l, out.data() + n, int(out.size()) - n);
    EXPECT_GE(m, 0);
    out.resize(size_t(n + m));
    std::vector<uint8_t> tag(4096);
    size_t t = lame_get_lametag_frame(l, tag.data(), tag.size());
    EXPECT_LE(t, out.size());
    std::copy(tag.begin(), tag.begin() + t, out.begin());  // over the frame reserved for it
    lame_close(l);
    return out;
}

// A ProTracker module: 31 sample headers, one order, one pattern broken after four rows;
// sample 1 is a looping square wave played at row 0 on channel 1.
std::vector<uint8_t> make_mod() {
    std::vector<uint8_t> m(20, 0);
    std::memcpy(m.data(), "quintet test", 12);
    for (int i = 0; i < 31; ++i) {
        std::vector<uint8_t> h(30, 0);
        if (i == 0) {
            std::memcpy(h.data(), "square", 6);
            h[22] = 0, h[23] = 32;  // length 32 words
            h[25] = 64;             // volume
            h[26] = 0, h[27] = 0;   // loop start
            h[28] = 0, h[29] = 32;  // loop length 32 words
        } else {
            h[29] = 1;  // empty sample: loop length 1 word
        }
        m.insert(m.end(), h.begin(), h.end());
    }
    m.push_back(1);    // song length
    m.push_back(127);  // restart byte
    for (int i = 0; i < 128; ++i) m.push_back(0);
    m.insert(m.end(), {'M', '.', 'K', '.'});
    std::vector<uint8_t> pat(64 * 4 * 4, 0);
    const int period = 428;  // C-2
    pat[0] = uint8_t((1 & 0xF0) | (period >> 8));
    pat[1] = uint8_t(period & 0xFF);
    pat[2] = uint8_t((1 & 0x0F) << 4);
    pat[3 * 16 + 4 + 2] = 0x0D;  // row 3, channel 2: pattern break
    m.insert(m.end(), pat.begin(), pat.end());
    for (int i = 0; i < 64; ++i) m.push_back(uint8_t(i < 32 ? 0x50 : 0xB0));
    return m;
}

std::vector<uint8_t> junk(size_t n) {
    std::vector<uint8_t> j(n);
    uint32_t x = 12345;
    for (auto& b : j) b = uint8_t((x = x * 1103515245 + 12345) >> 16);
    return j;
}

struct Codec {
    const char* name;
    std::unique_ptr<Stream> (*open)(std::vector<uint8_t>, std::string*);
    std::vector<uint8_t> (*encode)(const std::vector<int16_t>&, int, int);
    size_t slack;  // frames an encoder may add or drop at the ends
};

const Codec kCodecs[] = {{"vorbis", open_vorbis, encode_ogg, 64},
                         {"mp3", open_mp3, encode_mp3, 2400}};

}  // namespace

TEST(AudioCodecs, DecodeAnEncodedSine) {
    struct Case {
        int rate, channels;
        double hz;
    } cases[] = {{44100, 1, 440}, {22050, 2, 1000}};
    for (const Codec& codec : kCodecs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(codec.name) + " " + std::to_string(c.rate));
            std::vector<int16_t> src = sine(c.rate, c.channels, c.hz, 1.0);
            std::string error;
            auto s = codec.open(codec.encode(src, c.rate, c.channels), &error);
            ASSERT_NE(s, nullptr) << error;
            EXPECT_EQ(s->rate(), c.rate);
            EXPECT_EQ(s->channels(), c.channels);
            Pcm pcm;
            ASSERT_TRUE(decode_all(*s, pcm));
            EXPECT_NEAR(double(pcm.frames()), double(c.rate), double(codec.slack));
            for (int ch = 0; ch < c.channels; ++ch) {
                double on = tone_power(pcm.samples, c.channels, ch, c.rate, c.hz);
                double off = tone_power(pcm.samples, c.channels, ch, c.rate, c.hz * 1.5);
                EXPECT_GT(on, 100 * off);
                EXPECT_NEAR(std::sqrt(on) * 2, 12000, 1500);  // the sine's amplitude
            }
            // Rewinding gives the same audio again.
            ASSERT_TRUE(s->rewind());
            std::vector<int16_t> again(pcm.samples.size());
            size_t got = 0;
            while (size_t n = s->read(again.data() + got * c.channels, 1000)) got += n;
            EXPECT_EQ(got, pcm.frames());
            EXPECT_EQ(again, pcm.samples);
        }
    }
}

TEST(AudioCodecs, RefuseWhatIsNotTheirs) {
    std::vector<uint8_t> wav = make_wav(44100, 1, 16, sine(44100, 1, 440, 0.1));
    std::vector<uint8_t> inputs[] = {{}, junk(4000), wav, std::vector<uint8_t>(3000, 0)};
    for (auto& in : inputs) {
        std::string e1, e2, e3;
        EXPECT_EQ(open_vorbis(in, &e1), nullptr);
        EXPECT_FALSE(e1.empty());
        EXPECT_EQ(open_mp3(in, &e2), nullptr) << in.size();
        EXPECT_FALSE(e2.empty());
        EXPECT_EQ(open_module(in, -1, &e3), nullptr) << in.size();
        EXPECT_FALSE(e3.empty());
    }
    // A Vorbis file cut after its headers has no audio but must not crash.
    std::vector<uint8_t> ogg = encode_ogg(sine(44100, 1, 440, 1.0), 44100, 1);
    ogg.resize(ogg.size() / 2);
    if (auto s = open_vorbis(ogg)) {
        Pcm pcm;
        EXPECT_TRUE(decode_all(*s, pcm));
        EXPECT_LT(pcm.frames(), 44100u);
    }
}

TEST(AudioCodecs, ModulePlaysOnceOrLoops) {
    std::string error;
    auto once = open_module(make_mod(), 0, &error);
    ASSERT_NE(once, nullptr) << error;
    EXPECT_EQ(once->rate(), 44100);
    EXPECT_EQ(once->channels(), 2);
    Pcm pcm;
    ASSERT_TRUE(decode_all(*once, pcm));
    // Four rows at speed 6, 125 BPM are 24 ticks of 882 frames (the whole pattern would be 384).
    EXPECT_NEAR(double(pcm.frames()), 24 * 882, 6 * 882);
    EXPECT_GT(rms(pcm.samples.data(), pcm.samples.size()), 500);

    auto looped = open_module(make_mod(), -1, &error);
    ASSERT_NE(looped, nullptr) << error;
    std::vector<int16_t> buf(44100 * 2);
    for (int second = 0; second < 3; ++second) {
        ASSERT_EQ(looped->read(buf.data(), 44100), 44100u) << second;
        EXPECT_GT(rms(buf.data(), buf.size()), 500) << second;
    }
    EXPECT_TRUE(looped->seek_order(0));
    EXPECT_FALSE(looped->seek_order(5));
}

TEST(AudioCodecs, OpenAnyPicksTheDecoder) {
    std::vector<int16_t> s = sine(22050, 1, 440, 0.5);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int rate;
        int channels;
    } cases[] = {{"wav", make_wav(22050, 1, 16, s), 22050, 1},
                 {"ogg", encode_ogg(s, 22050, 1), 22050, 1},
                 {"mp3", encode_mp3(s, 22050, 1), 22050, 1},
                 {"mod", make_mod(), 44100, 2}};
    for (auto& c : cases) {
        std::string error;
        auto st = open_any(c.bytes, &error);
        ASSERT_NE(st, nullptr) << c.what << ": " << error;
        EXPECT_EQ(st->rate(), c.rate) << c.what;
        EXPECT_EQ(st->channels(), c.channels) << c.what;
        std::vector<int16_t> buf(2048);
        EXPECT_GT(st->read(buf.data(), 1024), 0u) << c.what;
    }
    std::string error;
    EXPECT_EQ(open_any(junk(5000), &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> bad_wav = make_wav(22050, 1, 16, s);
    bad_wav[20] = 3;  // float format: refused as WAV, not guessed as something else
    EXPECT_EQ(open_any(bad_wav, &error), nullptr);
}
