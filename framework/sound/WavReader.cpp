// The WAV reader of LoadSound: RIFF chunks, PCM format, the cache's "dep " check, the data.
#include <algorithm>
#include <cstring>

#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
}  // namespace

std::unique_ptr<SoundBuffer> ReadWavSound(const uint8_t* data, size_t size,
                                          const FileTimeLookup& fileTime) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return nullptr;
    SoundFormat format;  // 16 bits, mono, 22050 Hz until a "fmt " chunk says otherwise
    // The size after "RIFF" is not trusted (the cache's does not count its "dep " chunk).
    uint64_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const uint64_t start = pos + 8;
        const uint32_t chunkSize = Le32(chunk + 4);
        const uint64_t avail = size - start;
        const uint8_t* body = data + start;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16 || Le16(body) != 1) return nullptr;
            format.channels = Le16(body + 2);
            format.rate = static_cast<int>(std::min<uint32_t>(Le32(body + 4), 0x7FFFFFFF));
            format.bits = Le16(body + 14);
        } else if (std::memcmp(chunk, "dep ", 4) == 0) {
            if (avail < 2) return nullptr;
            const size_t nameLength = std::min<size_t>(Le16(body), 255);
            if (avail < 2 + nameLength + 8) return nullptr;
            const std::string name(reinterpret_cast<const char*>(body + 2), nameLength);
            const uint8_t* t = body + 2 + nameLength;
            const uint64_t stored = Le32(t) | (uint64_t(Le32(t + 4)) << 32);
            if (!fileTime || fileTime(name) != stored) return nullptr;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            auto buffer = SoundBuffer::Create(format, chunkSize);
            if (!buffer || avail < chunkSize) return nullptr;
            std::memcpy(buffer->bytes.data(), body, chunkSize);
            return buffer;
        }
        pos = start + chunkSize;
    }
    return nullptr;
}

}  // namespace Vexa
