// MP3 stream over libmpg123, reading from a copy of the file held in memory.
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "host/audio.h"

namespace host {
namespace {

struct Mp3Bytes {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

mpg123_ssize_t mp3_read(void* h, void* buf, size_t n) {
    auto* m = static_cast<Mp3Bytes*>(h);
    n = std::min(n, m->bytes.size() - m->pos);
    if (n) std::memcpy(buf, m->bytes.data() + m->pos, n);
    m->pos += n;
    return static_cast<mpg123_ssize_t>(n);
}

off_t mp3_seek(void* h, off_t offset, int whence) {
    auto* m = static_cast<Mp3Bytes*>(h);
    off_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? static_cast<off_t>(m->pos)
                 : whence == SEEK_END ? static_cast<off_t>(m->bytes.size())
                                      : -1;
    if (base < 0) return -1;
    off_t to = base + offset;
    if (to < 0 || to > static_cast<off_t>(m->bytes.size())) return -1;
    m->pos = static_cast<size_t>(to);
    return to;
}

bool mp3_fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

class Mp3Stream final : public Stream {
  public:
    ~Mp3Stream() override {
        if (mh_) {
            mpg123_close(mh_);
            mpg123_delete(mh_);
        }
    }

    bool open(std::vector<uint8_t> bytes, std::string* error) {
        static std::once_flag once;
        std::call_once(once, [] { mpg123_init(); });
        mem_.bytes = std::move(bytes);
        mh_ = mpg123_new(nullptr, nullptr);
        if (!mh_) return mp3_fail(error, "MP3: decoder unavailable");
        mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Signed 16-bit at whatever rate and channel count the file has.
        mpg123_format_none(mh_);
        for (long r : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(mh_, r, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(mh_, mp3_read, mp3_seek, nullptr) != MPG123_OK ||
            mpg123_open_handle(mh_, &mem_) != MPG123_OK)
            return mp3_fail(error, "MP3: cannot open");
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK)
            return mp3_fail(error, "not an MP3 stream");
        if (encoding != MPG123_ENC_SIGNED_16 || channels < 1 || channels > 2)
            return mp3_fail(error, "MP3: unusable output format");
        // Keep this format for the whole stream.
        mpg123_format_none(mh_);
        mpg123_format(mh_, rate, channels, MPG123_ENC_SIGNED_16);
        rate_ = static_cast<int>(rate);
        channels_ = channels;
        off_t len = mpg123_length(mh_);
        length_ = len > 0 ? static_cast<uint64_t>(len) : 0;
        return true;
    }

    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    uint64_t length_frames() const override { return length_; }

    size_t read(int16_t* out, size_t frames) override {
        size_t done = 0;
        int stalls = 0;
        while (done < frames && !ended_) {
            size_t got = 0;
            int rc = mpg123_read(mh_, reinterpret_cast<unsigned char*>(out + done * channels_),
                                 (frames - done) * channels_ * 2, &got);
            done += got / (2 * channels_);
            if (rc == MPG123_OK) {
                stalls = got ? 0 : stalls + 1;
                if (stalls > 16) ended_ = true;
                continue;
            }
            if (rc == MPG123_NEW_FORMAT) {
                long r = 0;
                int c = 0, e = 0;
                if (mpg123_getformat(mh_, &r, &c, &e) != MPG123_OK || r != rate_ ||
                    c != channels_ || e != MPG123_ENC_SIGNED_16)
                    ended_ = true;
                continue;
            }
            ended_ = true;  // MPG123_DONE or an error
        }
        return done;
    }

    // Re-opening decodes the start exactly as the first time (a seek may not, with the bit
    // reservoir of the frames before it missing).
    bool rewind() override {
        mpg123_close(mh_);
        mem_.pos = 0;
        ended_ = true;
        if (mpg123_open_handle(mh_, &mem_) != MPG123_OK) return false;
        long r = 0;
        int c = 0, e = 0;
        if (mpg123_getformat(mh_, &r, &c, &e) != MPG123_OK || r != rate_ || c != channels_)
            return false;
        ended_ = false;
        return true;
    }
    bool seek_frame(uint64_t frame) override {
        if (frame == 0) return rewind();
        if (mpg123_seek(mh_, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
        ended_ = false;
        return true;
    }

  private:
    Mp3Bytes mem_;
    mpg123_handle* mh_ = nullptr;
    bool ended_ = false;
    int rate_ = 0;
    int channels_ = 0;
    uint64_t length_ = 0;
};

}  // namespace

std::unique_ptr<Stream> open_mp3(std::vector<uint8_t> bytes, std::string* error) {
    auto s = std::make_unique<Mp3Stream>();
    if (!s->open(std::move(bytes), error)) return nullptr;
    return s;
}

}  // namespace host
