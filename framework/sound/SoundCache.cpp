// The WAV cache of decoded sounds: its bytes, writing it whole, file times and file reads.
#include <chrono>
#include <cstring>
#include <filesystem>

#include "host/files.h"
#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
// Writes little-endian fields into a buffer sized up front.
struct Writer {
    uint8_t* at;
    void U16(uint32_t v) {
        *at++ = static_cast<uint8_t>(v);
        *at++ = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Bytes(const void* p, size_t n) {
        if (n != 0) std::memcpy(at, p, n);
        at += n;
    }
    void Id(const char* id) { Bytes(id, 4); }
};

// 100 ns steps from 1601-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
}  // namespace

uint64_t FileTimeOf(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path(host::to_native(name));
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) return 0;
#if defined(_LIBCPP_VERSION)
    // libc++ (the browser build) has no to_sys; its file clock counts from 1970 as the system
    // clock does.
    const auto since1970 = written.time_since_epoch();
#else
    const auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
#endif
    const int64_t steps =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
    const int64_t fileTime = steps + kUnixEpochAsFileTime;
    return fileTime > 0 ? static_cast<uint64_t>(fileTime) : 0;
}

std::vector<uint8_t> BuildCacheFile(const SoundBuffer& sound, const std::string& sourceName,
                                    uint64_t sourceTime) {
    const uint32_t dataSize = static_cast<uint32_t>(sound.bytes.size());
    const std::string name = sourceName.substr(0, 0xFFFF);
    const uint32_t n = static_cast<uint32_t>(name.size());
    std::vector<uint8_t> out(62 + size_t(n) + dataSize);
    Writer w{out.data()};
    w.Id("RIFF");
    w.U32(dataSize + 36);  // as the originals wrote it: the "dep " chunk is not counted
    w.Id("WAVE");
    w.Id("fmt ");
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<uint32_t>(sound.format.channels));
    w.U32(static_cast<uint32_t>(sound.format.rate));
    w.U32(static_cast<uint32_t>(sound.format.BytesPerSecond()));
    w.U16(static_cast<uint32_t>(sound.format.BlockAlign()));
    w.U16(static_cast<uint32_t>(sound.format.bits));
    w.Id("dep ");
    w.U32(n + 10);
    w.U16(n);
    w.Bytes(name.data(), n);
    w.U32(static_cast<uint32_t>(sourceTime));
    w.U32(static_cast<uint32_t>(sourceTime >> 32));
    w.Id("data");
    w.U32(dataSize);
    w.Bytes(sound.bytes.data(), dataSize);
    return out;
}

bool WriteCacheFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return host::atomic_replace(host::to_native(path), bytes.data(), bytes.size());
}

bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& out) {
    auto bytes = host::read_file(host::to_native(path));
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
}

}  // namespace Vexa
