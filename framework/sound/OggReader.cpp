// The Ogg Vorbis reader of LoadSound: vorbisfile over the C file functions, 16-bit reads.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdio>

#include "host/files.h"
#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
size_t FileRead(void* ptr, size_t size, size_t count, void* file) {
    return std::fread(ptr, size, count, static_cast<std::FILE*>(file));
}
int FileSeek(void* file, ogg_int64_t offset, int whence) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), whence);
}
int FileClose(void* file) {
    return std::fclose(static_cast<std::FILE*>(file));
}
long FileTell(void* file) {
    return std::ftell(static_cast<std::FILE*>(file));
}

struct OpenFile {
    OggVorbis_File vf;
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&vf);  // also closes the file
    }
};
}  // namespace

std::unique_ptr<SoundBuffer> ReadOggFile(const std::string& path) {
    std::FILE* file = std::fopen(host::to_native(path).c_str(), "rb");
    if (!file) return nullptr;
    OpenFile ogg;
    const ov_callbacks callbacks{FileRead, FileSeek, FileClose, FileTell};
    if (ov_open_callbacks(file, &ogg.vf, nullptr, 0, callbacks) != 0) {
        std::fclose(file);
        return nullptr;
    }
    ogg.open = true;
    const vorbis_info* info = ov_info(&ogg.vf, 0);
    if (!info) return nullptr;
    // The whole file decodes into one buffer of the first stream's format; a chained stream
    // of another layout would come out garbled, so it is refused.
    for (int link = 1; link < ov_streams(&ogg.vf); ++link) {
        const vorbis_info* other = ov_info(&ogg.vf, link);
        if (!other || other->channels != info->channels || other->rate != info->rate)
            return nullptr;
    }
    // Opening a chained file whose first stream fits one page leaves vorbisfile at that
    // stream's end; decoding from there would lose it and never fill the buffer.
    if (ov_pcm_tell(&ogg.vf) != 0 && ov_pcm_seek(&ogg.vf, 0) != 0) return nullptr;
    const ogg_int64_t samples = ov_pcm_total(&ogg.vf, -1);
    if (samples <= 0 || info->rate > INT_MAX) return nullptr;
    SoundFormat format;
    format.channels = info->channels;
    format.rate = static_cast<int>(info->rate);
    format.bits = 16;
    const uint64_t bytes =
        uint64_t(samples) * uint64_t(format.channels > 0 ? format.channels : 0) * 2;
    if (bytes > kMaxBufferBytes) return nullptr;
    auto buffer = SoundBuffer::Create(format, bytes);
    if (!buffer) return nullptr;
    size_t filled = 0;
    while (filled < buffer->bytes.size()) {
        const size_t want = std::min<size_t>(buffer->bytes.size() - filled, 1 << 20);
        int stream = 0;
        const long got = ov_read(&ogg.vf, reinterpret_cast<char*>(buffer->bytes.data() + filled),
                                 static_cast<int>(want), 0, 2, 1, &stream);
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled != buffer->bytes.size()) return nullptr;
    return buffer;
}

}  // namespace Vexa
