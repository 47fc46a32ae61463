// Tests of the WAV reader on generated files, good and malformed.
#include <gtest/gtest.h>

#include "host/audio.h"
#include "test_audio_fixtures.h"

using namespace host;
using namespace audio_fixtures;

namespace {

const std::vector<int16_t> kMono = {0, 256, -256, 32512, -32768, 1000, -1000};
const std::vector<int16_t> kStereo = {100, -100, 20000, -20000, 32767, -32768};

// 8-bit keeps only the high byte of each sample.
std::vector<int16_t> as8bit(std::vector<int16_t> s) {
    for (auto& v : s) v = int16_t((v >> 8) * 256);
    return s;
}

void expect_pcm(const std::vector<uint8_t>& file, int rate, int channels,
                const std::vector<int16_t>& samples) {
    Pcm pcm;
    std::string error;
    ASSERT_TRUE(decode_wav(file.data(), file.size(), pcm, &error)) << error;
    EXPECT_EQ(pcm.rate, rate);
    EXPECT_EQ(pcm.channels, channels);
    EXPECT_EQ(pcm.samples, samples);
}

}  // namespace

TEST(AudioWav, DecodesPcmFormats) {
    expect_pcm(make_wav(22050, 1, 16, kMono), 22050, 1, kMono);
    expect_pcm(make_wav(44100, 2, 16, kStereo), 44100, 2, kStereo);
    expect_pcm(make_wav(11025, 1, 8, kMono), 11025, 1, as8bit(kMono));
    expect_pcm(make_wav(8000, 2, 8, kStereo), 8000, 2, as8bit(kStereo));
}

TEST(AudioWav, EightBitIsUnsignedAroundTheMiddle) {
    std::vector<uint8_t> c;
    put_chunk(c, "fmt ", fmt_body(1, 1, 8000, 8));
    put_chunk(c, "data", {0, 128, 255, 1});
    expect_pcm(riff(c), 8000, 1, {-32768, 0, 32512, -32512});
}

TEST(AudioWav, WalksChunksAndTheirPadding) {
    // An odd-sized chunk before fmt, one between fmt and data, a chunk after data that the
    // RIFF size does not count, and an extensible PCM header.
    std::vector<uint8_t> c;
    put_chunk(c, "LIST", {'a', 'b', 'c'});
    put_chunk(c, "fmt ", fmt_body(1, 2, 44100, 16));
    put_chunk(c, "fact", {1, 2, 3, 4, 5});
    put_chunk(c, "data", data_body(kStereo, 16));
    size_t counted = c.size() + 4;
    put_chunk(c, "dep ", {'x', '.', 'o', 'g', 'g'});
    expect_pcm(riff(c, int64_t(counted)), 44100, 2, kStereo);
    expect_pcm(riff(c, 0), 44100, 2, kStereo);  // a wrong RIFF size is not relied on

    std::vector<uint8_t> ext = fmt_body(0xFFFE, 1, 32000, 16);
    put16(ext, 22);
    put16(ext, 16);
    put32(ext, 0x4);
    const uint8_t pcm_guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    ext.insert(ext.end(), pcm_guid, pcm_guid + 16);
    std::vector<uint8_t> e;
    put_chunk(e, "fmt ", ext);
    put_chunk(e, "data", data_body(kMono, 16));
    expect_pcm(riff(e), 32000, 1, kMono);
}

TEST(AudioWav, TakesWholeFramesAndAMissingLastPad) {
    std::vector<uint8_t> c;
    put_chunk(c, "fmt ", fmt_body(1, 2, 44100, 16));
    put_chunk(c, "data", {1, 0, 2, 0, 3}, /*pad=*/false);  // odd size, file ends without pad
    expect_pcm(riff(c), 44100, 2, {1, 2});
}

TEST(AudioWav, RefusesMalformedFiles) {
    auto with_fmt = [](std::vector<uint8_t> fmt, std::vector<uint8_t> data = {0, 0, 0, 0}) {
        std::vector<uint8_t> c;
        put_chunk(c, "fmt ", fmt);
        put_chunk(c, "data", data);
        return riff(c);
    };
    std::vector<uint8_t> good = make_wav(44100, 1, 16, kMono);
    std::vector<uint8_t> bad_data_size = good;
    bad_data_size[40] += 2;  // data chunk claims two bytes more than the file has
    std::vector<uint8_t> absurd_fmt = good;
    absurd_fmt[16] = absurd_fmt[17] = absurd_fmt[18] = absurd_fmt[19] = 0xFF;
    std::vector<uint8_t> absurd_junk;
    put_chunk(absurd_junk, "JUNK", {});
    absurd_junk[4] = absurd_junk[5] = absurd_junk[6] = absurd_junk[7] = 0xFF;
    std::vector<uint8_t> only_fmt;
    put_chunk(only_fmt, "fmt ", fmt_body(1, 1, 44100, 16));
    std::vector<uint8_t> only_data;
    put_chunk(only_data, "data", {0, 0});
    std::vector<uint8_t> junk_first = absurd_junk;
    junk_first.insert(junk_first.end(), good.begin() + 12, good.end());
    std::vector<uint8_t> short_fmt = fmt_body(1, 1, 44100, 16);
    short_fmt.resize(14);
    std::vector<uint8_t> rifx = good;
    rifx[3] = 'X';

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"not RIFF", rifx},
        {"no chunks", riff({})},
        {"cut inside data", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"cut inside fmt", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"data size past end", bad_data_size},
        {"absurd fmt size", absurd_fmt},
        {"absurd chunk before fmt", riff(junk_first)},
        {"no data", riff(only_fmt)},
        {"no fmt", riff(only_data)},
        {"short fmt", with_fmt(short_fmt)},
        {"float samples", with_fmt(fmt_body(3, 1, 44100, 32))},
        {"ADPCM", with_fmt(fmt_body(2, 1, 44100, 4))},
        {"24-bit", with_fmt(fmt_body(1, 1, 44100, 24))},
        {"no channels", with_fmt(fmt_body(1, 0, 44100, 16))},
        {"six channels", with_fmt(fmt_body(1, 6, 44100, 16))},
        {"rate 0", with_fmt(fmt_body(1, 1, 0, 16))},
        {"rate absurd", with_fmt(fmt_body(1, 1, 2000000000, 16))},
    };
    for (const Case& c : cases) {
        Pcm pcm;
        std::string error;
        EXPECT_FALSE(decode_wav(c.file.data(), c.file.size(), pcm, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(open_wav_stream(c.file, nullptr), nullptr) << c.what;
    }
    Pcm pcm;
    EXPECT_FALSE(decode_wav(nullptr, 0, pcm));
}

TEST(AudioWav, StreamReadsInPiecesRewindsAndSeeks) {
    std::vector<int16_t> s = sine(22050, 2, 300, 0.1);
    auto st = open_wav_stream(make_wav(22050, 2, 16, s));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->rate(), 22050);
    EXPECT_EQ(st->channels(), 2);
    EXPECT_EQ(st->length_frames(), s.size() / 2);
    Pcm whole;
    ASSERT_TRUE(decode_all(*st, whole));
    EXPECT_EQ(whole.samples, s);
    EXPECT_EQ(st->read(whole.samples.data(), 10), 0u);

    ASSERT_TRUE(st->rewind());
    int16_t first[6];
    ASSERT_EQ(st->read(first, 3), 3u);
    EXPECT_TRUE(std::equal(first, first + 6, s.begin()));
    ASSERT_TRUE(st->seek_frame(100));
    ASSERT_EQ(st->read(first, 1), 1u);
    EXPECT_EQ(first[0], s[200]);
    EXPECT_FALSE(st->seek_frame(s.size() / 2 + 1));
}
