// Picks the decoder for a sound file's bytes, and decodes a whole stream for effects.
#include <cstring>

#include "host/audio.h"

namespace host {

std::unique_ptr<Stream> open_any(std::vector<uint8_t> bytes, std::string* error) {
    auto starts = [&](const char* magic, size_t at = 0) {
        size_t n = std::strlen(magic);
        return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
    };
    if (starts("RIFF") && starts("WAVE", 8)) return open_wav_stream(std::move(bytes), error);
    if (starts("OggS")) return open_vorbis(std::move(bytes), error);
    // The MP3 decoder resyncs on almost anything, so it is tried last.
    std::string module_error;
    if (auto s = open_module(bytes, -1, &module_error)) return s;
    if (auto s = open_mp3(std::move(bytes), nullptr)) return s;
    if (error) *error = "unknown sound format (" + module_error + ")";
    return nullptr;
}

bool decode_all(Stream& s, Pcm& out) {
    out.rate = s.rate();
    out.channels = s.channels();
    out.samples.clear();
    if (out.channels < 1 || out.channels > 2 || out.rate <= 0) return false;
    // A stream that never ends (a module set to loop) is cut at this length.
    const uint64_t limit = static_cast<uint64_t>(out.rate) * 60 * 15;
    if (uint64_t len = s.length_frames(); len && len <= limit)
        out.samples.reserve(len * out.channels);
    constexpr size_t kChunk = 4096;
    uint64_t frames = 0;
    for (;;) {
        size_t at = out.samples.size();
        out.samples.resize(at + kChunk * out.channels);
        size_t got = s.read(out.samples.data() + at, kChunk);
        out.samples.resize(at + got * out.channels);
        frames += got;
        if (got == 0) return true;
        if (frames > limit) return false;
    }
}

}  // namespace host
