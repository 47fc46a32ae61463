// Ogg Vorbis stream over vorbisfile, reading from a copy of the file held in memory.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/audio.h"

namespace host {
namespace {

struct Memory {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

size_t mem_read(void* ptr, size_t size, size_t count, void* src) {
    auto* m = static_cast<Memory*>(src);
    if (size == 0) return 0;
    size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
    if (n) std::memcpy(ptr, m->bytes.data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                       : whence == SEEK_END ? static_cast<ogg_int64_t>(m->bytes.size())
                                            : -1;
    if (base < 0) return -1;
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->pos = static_cast<size_t>(to);
    return 0;
}

long mem_tell(void* src) {
    return static_cast<long>(static_cast<Memory*>(src)->pos);
}

class VorbisStream final : public Stream {
  public:
    ~VorbisStream() override {
        if (open_) ov_clear(&vf_);
    }

    bool open(std::vector<uint8_t> bytes, std::string* error) {
        mem_.bytes = std::move(bytes);
        ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
        if (ov_open_callbacks(&mem_, &vf_, nullptr, 0, cb) != 0) {
            if (error) *error = "not an Ogg Vorbis stream";
            return false;
        }
        open_ = true;
        vorbis_info* vi = ov_info(&vf_, -1);
        if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate < 1000 || vi->rate > 384000) {
            if (error) *error = "Ogg Vorbis: only mono or stereo at a usual rate";
            return false;
        }
        channels_ = vi->channels;
        rate_ = static_cast<int>(vi->rate);
        ogg_int64_t total = ov_pcm_total(&vf_, -1);
        length_ = total > 0 ? static_cast<uint64_t>(total) : 0;
        return true;
    }

    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    uint64_t length_frames() const override { return length_; }

    size_t read(int16_t* out, size_t frames) override {
        size_t done = 0;
        int holes = 0;
        while (done < frames && !ended_) {
            int section = 0;
            size_t want = (frames - done) * channels_ * 2;
            long got =
                ov_read(&vf_, reinterpret_cast<char*>(out + done * channels_),
                        static_cast<int>(std::min<size_t>(want, 1 << 20)), 0, 2, 1, &section);
            if (got == OV_HOLE && ++holes < 64) continue;  // a gap in the data: go on
            if (got <= 0) {
                ended_ = true;
                break;
            }
            vorbis_info* vi = ov_info(&vf_, section);
            if (!vi || vi->channels != channels_ || vi->rate != rate_) {
                ended_ = true;  // a chained stream changing its format ends here
                break;
            }
            done += static_cast<size_t>(got) / (2 * channels_);
        }
        return done;
    }

    bool rewind() override { return seek_frame(0); }
    bool seek_frame(uint64_t frame) override {
        if (ov_pcm_seek(&vf_, static_cast<ogg_int64_t>(frame)) != 0) return false;
        ended_ = false;
        return true;
    }

  private:
    Memory mem_;
    OggVorbis_File vf_{};
    bool open_ = false;
    bool ended_ = false;
    int channels_ = 0;
    int rate_ = 0;
    uint64_t length_ = 0;
};

}  // namespace

std::unique_ptr<Stream> open_vorbis(std::vector<uint8_t> bytes, std::string* error) {
    auto s = std::make_unique<VorbisStream>();
    if (!s->open(std::move(bytes), error)) return nullptr;
    return s;
}

}  // namespace host
