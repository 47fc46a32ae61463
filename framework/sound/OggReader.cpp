// The Ogg Vorbis reader of LoadSound: vorbisfile over the file read into memory, 16-bit reads.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "sound/SoundReaders.h"

namespace Vexa {

namespace {
// vorbisfile reads the file's bytes from memory: the file was read whole beforehand.
struct Memory {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};
size_t MemoryRead(void* ptr, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (m->size - m->pos) / size);
    if (items == 0) return 0;  // an empty file has no buffer to copy from
    std::memcpy(ptr, m->data + m->pos, items * size);
    m->pos += items * size;
    return items;
}
int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(m->pos);
    else if (whence == SEEK_END)
        base = ogg_int64_t(m->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(m->size)) return -1;
    m->pos = size_t(target);
    return 0;
}
long MemoryTell(void* source) {
    return long(static_cast<Memory*>(source)->pos);
}

struct OpenFile {
    OggVorbis_File vf;
    bool open = false;
    ~OpenFile() {
        if (open) ov_clear(&vf);
    }
};
}  // namespace

std::unique_ptr<SoundBuffer> ReadOggFile(const std::string& path) {
    // Through ReadSoundFile: a regular file within its limit, like every other sound file.
    std::vector<uint8_t> file;
    if (!ReadSoundFile(path, file)) return nullptr;
    return ReadOggSound(file.data(), file.size());
}

std::unique_ptr<SoundBuffer> ReadOggSound(const uint8_t* data, size_t size) {
    Memory memory{data, size};
    OpenFile ogg;
    const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    if (ov_open_callbacks(&memory, &ogg.vf, nullptr, 0, callbacks) != 0) return nullptr;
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
