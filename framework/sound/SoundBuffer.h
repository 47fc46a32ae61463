// A loaded sound effect: its PCM format, the bytes as the sound device holds them, and the
// 16-bit copy the mixer plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace host {
struct Pcm;
}

namespace Vexa {

struct SoundFormat {
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    int BlockAlign() const { return channels * bits / 8; }
    int BytesPerSecond() const { return rate * BlockAlign(); }
};

// The limits a static sound buffer of the device accepts.
inline constexpr size_t kMinBufferBytes = 4;
inline constexpr size_t kMaxBufferBytes = 0x0FFFFFFF;
inline constexpr int kMinFrequency = 100;
inline constexpr int kMaxFrequency = 100000;

class SoundBuffer {
  public:
    SoundFormat format;
    // 8-bit samples unsigned, 16-bit signed little-endian, channels interleaved.
    std::vector<uint8_t> bytes;

    // A buffer of byteSize zero bytes, or nullptr when the device would refuse the format or
    // size (PCM of 1 or 2 channels, 8 or 16 bits, 100...100000 Hz, 4 bytes to 256 MB).
    static std::unique_ptr<SoundBuffer> Create(const SoundFormat& format, size_t byteSize);

    // The playable copy (made once, on first use; shared by every instance).
    std::shared_ptr<const host::Pcm> Pcm();

  private:
    std::shared_ptr<const host::Pcm> pcm;
};

}  // namespace Vexa
