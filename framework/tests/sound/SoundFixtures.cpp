// The sound tests' helpers: scratch folders, WAV and Sun-audio bytes (headers of every kind the
// readers must take or refuse, over raw sample bytes), Ogg Vorbis through the data kit.
#include "sound/SoundFixtures.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "kit/sound.h"
#include "scenario.h"

namespace Vexa::Test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() : dir(scenario::temp_dir("vexa_sound")) {}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

Bytes MakeWav(const Bytes& data, int channels, int rate, int bits, int formatTag) {
    Bytes out;
    PutText(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, static_cast<uint32_t>(formatTag));
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<uint32_t>(channels * bits / 8));
    Put16(out, static_cast<uint32_t>(bits));
    PutText(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes MakeSunAudio(const Bytes& data, uint32_t encoding, int rate, int channels,
                   uint32_t declaredSize) {
    Bytes out;
    PutText(out, ".snd");
    PutBe32(out, 24);
    PutBe32(out, declaredSize == UINT32_MAX ? static_cast<uint32_t>(data.size()) : declaredSize);
    PutBe32(out, encoding);
    PutBe32(out, static_cast<uint32_t>(rate));
    PutBe32(out, static_cast<uint32_t>(channels));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes RampSamples(int frames, int channels) {
    Bytes out;
    for (int i = 0; i < frames * channels; ++i)
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(i * 37 - 3000)));
    return out;
}

namespace {

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at 0.
uint32_t OggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace

Bytes EncodeOgg(int frames, int channels, int rate, int serial) {
    kit::Sound sound(rate, channels, size_t(frames));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            sound.samples[size_t(i) * size_t(channels) + size_t(c)] =
                0.5f * static_cast<float>(std::sin(i * 0.05 * (c + 1)));
    Bytes out = kit::encode_ogg(sound, 0.3f);
    // The kit writes one fixed stream serial; a chain of streams needs one of its own each.
    for (size_t page = 0; page + 27 <= out.size();) {
        if (std::memcmp(&out[page], "OggS", 4) != 0) throw std::runtime_error("not an Ogg page");
        const size_t segments = out[page + 26];
        size_t length = 27 + segments;
        for (size_t i = 0; i < segments; ++i) length += out[page + 27 + i];
        for (int k = 0; k < 4; ++k) {
            out[page + 14 + size_t(k)] = uint8_t(uint32_t(serial) >> (8 * k));
            out[page + 22 + size_t(k)] = 0;
        }
        const uint32_t crc = OggCrc(&out[page], length);
        for (int k = 0; k < 4; ++k) out[page + 22 + size_t(k)] = uint8_t(crc >> (8 * k));
        page += length;
    }
    return out;
}

void SetFileTime(const std::string& path, int64_t seconds, int64_t nanoseconds) {
    using namespace std::chrono;
    const auto sys = sys_time<std::chrono::nanoseconds>(std::chrono::seconds(seconds) +
                                                        std::chrono::nanoseconds(nanoseconds));
    fs::last_write_time(path, file_clock::from_sys(sys));
}

}  // namespace Vexa::Test
