// The effect readers: WAV chunks and "dep " times, Sun audio, Ogg Vorbis, and the cache bytes.
#include <gtest/gtest.h>
#include <kit/sound.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/audio.h"
#include "host/files.h"
#include "sound/SoundFixtures.h"
#include "sound/SoundReaders.h"

namespace Vexa::Test {
namespace {

std::unique_ptr<SoundBuffer> Wav(const Bytes& bytes, const FileTimeLookup& times = {}) {
    return ReadWavSound(bytes.data(), bytes.size(), times);
}

TEST(WavReader, ReadsFormatAndDataAsHeld) {
    const Bytes samples = RampSamples(50, 2);
    auto sound = Wav(MakeWav(samples, 2, 44100, 16));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 2);
    EXPECT_EQ(sound->format.rate, 44100);
    EXPECT_EQ(sound->format.bits, 16);
    EXPECT_EQ(sound->bytes, samples);

    // 8-bit samples stay unsigned bytes; the mixer's copy centres them on zero.
    auto eight = Wav(MakeWav({0, 128, 255, 128}, 1, 11025, 8));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->bytes, (Bytes{0, 128, 255, 128}));
    auto pcm = eight->Pcm();
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{-32768, 0, 32512, 0}));
    EXPECT_EQ(pcm->rate, 11025);
}

TEST(WavReader, DefaultsWithoutFmtChunkAndSkipsUnknownChunks) {
    Bytes file;
    PutText(file, "RIFF");
    Put32(file, 999999);  // a wrong RIFF size is not trusted
    PutText(file, "WAVE");
    PutText(file, "LIST");
    Put32(file, 3);  // odd size, no pad byte: the next chunk starts right after
    PutText(file, "abc");
    PutText(file, "data");
    Put32(file, 6);
    const Bytes samples = RampSamples(3, 1);
    file.insert(file.end(), samples.begin(), samples.end());
    auto sound = Wav(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 1);
    EXPECT_EQ(sound->format.rate, 22050);
    EXPECT_EQ(sound->format.bits, 16);
    EXPECT_EQ(sound->bytes, samples);
}

TEST(WavReader, LongerFmtChunkIsSkippedByItsSize) {
    Bytes file;
    PutText(file, "RIFF");
    Put32(file, 0);
    PutText(file, "WAVE");
    PutText(file, "fmt ");
    Put32(file, 18);  // with the 2-byte extra size field many writers add
    Put16(file, 1);
    Put16(file, 2);
    Put32(file, 8000);
    Put32(file, 16000);
    Put16(file, 2);
    Put16(file, 8);
    Put16(file, 0);
    PutText(file, "data");
    Put32(file, 4);
    PutText(file, "wxyz");
    auto sound = Wav(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 2);
    EXPECT_EQ(sound->format.bits, 8);
    EXPECT_EQ(sound->bytes, (Bytes{'w', 'x', 'y', 'z'}));
}

TEST(WavReader, RefusesMalformedFiles) {
    const Bytes good = MakeWav(RampSamples(20, 1));
    ASSERT_TRUE(Wav(good));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes notWave = good;
    notWave[8] = 'X';
    Bytes truncatedData(good.begin(), good.end() - 1);
    Bytes truncatedFmt(good.begin(), good.begin() + 30);
    Bytes noData(good.begin(), good.begin() + 36);
    const Case cases[] = {
        {"empty", {}},
        {"header only", Bytes(good.begin(), good.begin() + 11)},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"data cut short", truncatedData},
        {"fmt cut short", truncatedFmt},
        {"no data chunk", noData},
        {"ADPCM format tag", MakeWav(RampSamples(20, 1), 1, 22050, 16, 2)},
        {"float format tag", MakeWav(RampSamples(20, 1), 1, 22050, 32, 3)},
        {"three channels", MakeWav(RampSamples(20, 3), 3, 22050, 16)},
        {"24 bits", MakeWav(Bytes(60, 1), 1, 22050, 24)},
        {"rate too low", MakeWav(RampSamples(20, 1), 1, 50, 16)},
        {"empty data", MakeWav({}, 1, 22050, 16)},
    };
    for (const Case& c : cases) EXPECT_FALSE(Wav(c.bytes)) << c.what;
}

// A WAV with a "dep " chunk before its data, as the cache is written.
Bytes WavWithDep(const std::string& name, uint64_t time, uint16_t declaredLength) {
    Bytes file;
    PutText(file, "RIFF");
    Put32(file, 0);
    PutText(file, "WAVE");
    PutText(file, "dep ");
    Put32(file, static_cast<uint32_t>(name.size() + 10));
    Put16(file, declaredLength);
    PutText(file, name);
    Put32(file, static_cast<uint32_t>(time));
    Put32(file, static_cast<uint32_t>(time >> 32));
    PutText(file, "data");
    Put32(file, 4);
    PutText(file, "abcd");
    return file;
}

TEST(WavReader, DepChunkMustMatchTheSourceTime) {
    const uint64_t stamp = 0x01DA1234ABCD5678ull;
    std::vector<std::string> asked;
    auto times = [&](const std::string& name) -> uint64_t {
        asked.push_back(name);
        return name == "sounds/boom.ogg" ? stamp : 0;
    };
    EXPECT_TRUE(Wav(WavWithDep("sounds/boom.ogg", stamp, 15), times));
    EXPECT_FALSE(Wav(WavWithDep("sounds/boom.ogg", stamp + 1, 15), times)) << "stale";
    EXPECT_FALSE(Wav(WavWithDep("sounds/gone.ogg", 0x77, 15), times)) << "source missing";
    EXPECT_EQ(asked,
              (std::vector<std::string>{"sounds/boom.ogg", "sounds/boom.ogg", "sounds/gone.ogg"}));
    // A missing source reads as time 0, so a stored 0 still matches.
    EXPECT_TRUE(Wav(WavWithDep("sounds/gone.ogg", 0, 15), times));
    // Cut inside the chunk.
    const Bytes full = WavWithDep("sounds/boom.ogg", stamp, 15);
    EXPECT_FALSE(Wav(Bytes(full.begin(), full.begin() + 50), times));
}

TEST(WavReader, DepNameReadsAtMost255Bytes) {
    const std::string longName(300, 'n');
    std::string seen;
    auto times = [&](const std::string& name) -> uint64_t {
        seen = name;
        return 1;
    };
    Wav(WavWithDep(longName, 1, 300), times);
    EXPECT_EQ(seen.size(), 255u);
}

TEST(SunAudioReader, ExpandsMuLawWithTheStandardCurve) {
    for (int code = 0; code < 256; ++code)
        ASSERT_EQ(MuLawToLinear(static_cast<uint8_t>(code)),
                  kit::mulaw_to_linear(static_cast<uint8_t>(code)))
            << code;
    EXPECT_EQ(MuLawToLinear(0xFF), 0);
    EXPECT_EQ(MuLawToLinear(0x00), -32124);
    EXPECT_EQ(MuLawToLinear(0x80), 32124);

    auto sound = ReadSunAudio(nullptr, 0);
    EXPECT_FALSE(sound);
    const Bytes file = MakeSunAudio({0x00, 0x80, 0xFF, 0x7F}, 1, 8000, 1);
    sound = ReadSunAudio(file.data(), file.size());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.bits, 16);
    EXPECT_EQ(sound->format.rate, 8000);
    EXPECT_EQ(sound->bytes.size(), 8u);
    EXPECT_EQ(sound->Pcm()->samples, (std::vector<int16_t>{-32124, 32124, 0, 0}));
}

TEST(SunAudioReader, KeepsLinearEightBitsAsUnsignedBufferBytes) {
    const Bytes file = MakeSunAudio({0x00, 0x7F, 0x80, 0xFF}, 2, 11025, 2);
    auto sound = ReadSunAudio(file.data(), file.size());
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.bits, 8);
    EXPECT_EQ(sound->format.channels, 2);
    EXPECT_EQ(sound->bytes, (Bytes{0x80, 0xFF, 0x00, 0x7F}));
    EXPECT_EQ(sound->Pcm()->samples, (std::vector<int16_t>{0, 127 * 256, -32768, -256}));
}

TEST(SunAudioReader, RefusesMalformedFiles) {
    const Bytes data(16, 0x55);
    Bytes badMagic = MakeSunAudio(data, 1);
    badMagic[0] = 'x';
    Bytes shortHeader = MakeSunAudio(data, 1);
    shortHeader.resize(20);
    Bytes badOffset = MakeSunAudio(data, 1);
    badOffset[4] = 0x7F;
    const Bytes cases[] = {
        badMagic,
        shortHeader,
        badOffset,
        MakeSunAudio(data, 3),               // 16-bit linear: not read
        MakeSunAudio(data, 27),              // A-law
        MakeSunAudio(data, 1, 8000, 1, 17),  // more data declared than present
        MakeSunAudio(data, 1, 8000, 3),      // three channels
        MakeSunAudio(data, 1, 0, 1),         // no rate
        MakeSunAudio({}, 2),                 // nothing to play
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(ReadSunAudio(cases[i].data(), cases[i].size())) << i;
}

TEST(OggReader, DecodesEverySampleOfEveryChainedStream) {
    ScratchDir dir;
    const std::string one = dir / "one.ogg";
    WriteBytes(one, EncodeOgg(5000, 2, 22050, 11));
    auto sound = ReadOggFile(one);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format.channels, 2);
    EXPECT_EQ(sound->format.rate, 22050);
    EXPECT_EQ(sound->format.bits, 16);
    EXPECT_EQ(sound->bytes.size(), 5000u * 2 * 2);

    // Two logical streams one after the other: the totals of both.
    Bytes chained = EncodeOgg(3000, 1, 22050, 21);
    const Bytes second = EncodeOgg(2000, 1, 22050, 22);
    chained.insert(chained.end(), second.begin(), second.end());
    WriteBytes(dir / "chain.ogg", chained);
    sound = ReadOggFile(dir / "chain.ogg");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->bytes.size(), 5000u * 2);
}

TEST(OggReader, RefusesBrokenAndMixedStreams) {
    ScratchDir dir;
    EXPECT_FALSE(ReadOggFile(dir / "missing.ogg"));
    const Bytes good = EncodeOgg(4000, 1, 22050, 5);
    WriteBytes(dir / "cut.ogg", Bytes(good.begin(), good.begin() + good.size() / 2));
    EXPECT_FALSE(ReadOggFile(dir / "cut.ogg"));
    WriteBytes(dir / "wav.ogg", MakeWav(RampSamples(100, 1)));
    EXPECT_FALSE(ReadOggFile(dir / "wav.ogg"));
    // A second logical stream of another layout would be decoded in the wrong layout.
    Bytes mixed = EncodeOgg(3000, 1, 22050, 31);
    const Bytes stereo = EncodeOgg(3000, 2, 22050, 32);
    mixed.insert(mixed.end(), stereo.begin(), stereo.end());
    WriteBytes(dir / "mixed.ogg", mixed);
    EXPECT_FALSE(ReadOggFile(dir / "mixed.ogg"));
    Bytes rates = EncodeOgg(3000, 1, 22050, 41);
    const Bytes other = EncodeOgg(3000, 1, 44100, 42);
    rates.insert(rates.end(), other.begin(), other.end());
    WriteBytes(dir / "rates.ogg", rates);
    EXPECT_FALSE(ReadOggFile(dir / "rates.ogg"));
}

// What may stand in a sound file's place is refused at once: a folder, a FIFO without a
// writer, a link to /dev/zero, an empty file, and one over the read limit (sparse, no disk).
TEST(OggReader, TakesOnlyRegularFilesWithinTheLimit) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "folder.ogg/inside");
    ASSERT_EQ(::mkfifo((dir / "fifo.ogg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.ogg");
    WriteBytes(dir / "empty.ogg", {});
    WriteBytes(dir / "big.ogg", EncodeOgg(4000, 1, 22050, 6));
    std::filesystem::resize_file(dir / "big.ogg", host::kReadLimit + 1);
    for (const char* name : {"folder.ogg", "fifo.ogg", "zero.ogg", "empty.ogg", "big.ogg"})
        EXPECT_FALSE(ReadOggFile(dir / name)) << name;
}

TEST(SoundCache, WritesTheGoldenBytes) {
    auto sound = SoundBuffer::Create(SoundFormat{2, 22050, 16}, 8);
    ASSERT_TRUE(sound);
    sound->bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes file = BuildCacheFile(*sound, "snd\\boom.ogg", 0x01D9A1B2C3D4E5F6ull);
    const Bytes golden = {
        'R',  'I',  'F',  'F',  44,   0,    0,    0,   'W', 'A', 'V', 'E',  // data size + 36
        'f',  'm',  't',  ' ',  16,   0,    0,    0,   1,   0,   2,   0,    // PCM, 2 channels
        0x22, 0x56, 0,    0,    0x88, 0x58, 0x01, 0,   4,   0,   16,  0,    // 22050 Hz, 88200 B/s
        'd',  'e',  'p',  ' ',  22,   0,    0,    0,   12,  0,              // n + 10, n
        's',  'n',  'd',  '\\', 'b',  'o',  'o',  'm', '.', 'o', 'g', 'g', 0xF6, 0xE5, 0xD4, 0xC3,
        0xB2, 0xA1, 0xD9, 0x01,  // low half, high half
        'd',  'a',  't',  'a',  8,    0,    0,    0,   1,   2,   3,   4,   5,    6,    7,    8,
    };
    EXPECT_EQ(file, golden);
    // It reads back while the named source has that time.
    auto back = ReadWavSound(file.data(), file.size(), [](const std::string& name) {
        return name == "snd\\boom.ogg" ? 0x01D9A1B2C3D4E5F6ull : 0;
    });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes, sound->bytes);
    EXPECT_EQ(back->format.channels, 2);
}

TEST(SoundCache, FileTimeIsInWindowsUnits) {
    ScratchDir dir;
    const std::string file = dir / "t.ogg";
    WriteBytes(file, {1});
    SetFileTime(file, 1700000000, 250000000);
    // (1700000000.25 s + 11644473600 s) in 100 ns steps.
    EXPECT_EQ(FileTimeOf(file), 133444736002500000ull);
    EXPECT_EQ(FileTimeOf(dir / "none.ogg"), 0u);
    EXPECT_EQ(FileTimeOf(dir.path().string()), 0u) << "a folder is not a source";
}

}  // namespace
}  // namespace Vexa::Test
