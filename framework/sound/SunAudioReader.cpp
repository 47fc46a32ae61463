// The Sun audio (".snd") reader of LoadSound: µ-law expanded to 16 bits, 8-bit linear kept.
#include <cstring>

#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
constexpr uint32_t kMuLaw = 1;
constexpr uint32_t kLinear8 = 2;
}  // namespace

int16_t MuLawToLinear(uint8_t code) {
    const int u = ~code & 0xFF;
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84;
    return static_cast<int16_t>((u & 0x80) ? -magnitude : magnitude);
}

std::unique_ptr<SoundBuffer> ReadSunAudio(const uint8_t* data, size_t size) {
    if (size < 24 || std::memcmp(data, ".snd", 4) != 0) return nullptr;
    const uint32_t offset = Be32(data + 4);
    const uint32_t dataSize = Be32(data + 8);
    const uint32_t encoding = Be32(data + 12);
    const uint32_t rate = Be32(data + 16);
    const uint32_t channels = Be32(data + 20);
    if (encoding != kMuLaw && encoding != kLinear8) return nullptr;
    SoundFormat format;
    format.bits = encoding == kMuLaw ? 16 : 8;
    format.rate = rate > 0x7FFFFFFF ? 0 : static_cast<int>(rate);
    format.channels = channels > 2 ? 0 : static_cast<int>(channels);
    auto buffer = SoundBuffer::Create(format, uint64_t(dataSize) * (format.bits / 8));
    if (!buffer || offset > size || size - offset < dataSize) return nullptr;
    const uint8_t* in = data + offset;
    uint8_t* out = buffer->bytes.data();
    if (encoding == kMuLaw) {
        for (uint32_t i = 0; i < dataSize; ++i) {
            const uint16_t s = static_cast<uint16_t>(MuLawToLinear(in[i]));
            out[2 * i] = static_cast<uint8_t>(s & 0xFF);
            out[2 * i + 1] = static_cast<uint8_t>(s >> 8);
        }
    } else {
        // Sun audio's 8-bit samples are signed; the buffer's are unsigned, as in WAV files.
        for (uint32_t i = 0; i < dataSize; ++i) out[i] = in[i] ^ 0x80;
    }
    return buffer;
}

}  // namespace Vexa
