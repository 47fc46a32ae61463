// Shared helpers of the sound tests: a scratch folder, hand-made sound files, Ogg encoding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vexa::Test {

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    const std::filesystem::path& path() const { return dir; }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }

  private:
    std::filesystem::path dir;
};

using Bytes = std::vector<uint8_t>;

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
void Put16(Bytes& out, uint32_t v);
void Put32(Bytes& out, uint32_t v);
void PutBe32(Bytes& out, uint32_t v);
void PutText(Bytes& out, const std::string& text);

// A RIFF WAVE file: format tag, channels, rate, bits, then the data.
Bytes MakeWav(const Bytes& data, int channels = 1, int rate = 22050, int bits = 16,
              int formatTag = 1);
// Sun audio: header of 24 bytes, then the data (encoding 1 = µ-law, 2 = 8-bit linear).
Bytes MakeSunAudio(const Bytes& data, uint32_t encoding, int rate = 8000, int channels = 1,
                   uint32_t declaredSize = UINT32_MAX);
// 16-bit little-endian samples of a ramp, frames x channels.
Bytes RampSamples(int frames, int channels);

// An Ogg Vorbis stream of frames x channels (a sine), with the given stream serial.
Bytes EncodeOgg(int frames, int channels, int rate, int serial);

// Sets a file's modification time to seconds and nanoseconds since the epoch.
void SetFileTime(const std::string& path, int64_t seconds, int64_t nanoseconds = 0);

}  // namespace Vexa::Test
