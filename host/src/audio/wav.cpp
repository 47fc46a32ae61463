// RIFF WAVE reader: PCM 8/16-bit mono/stereo, as a whole decode or as a stream.
#include <algorithm>
#include <cstring>

#include "audio/wav_format.h"
#include "host/audio.h"
#include "host/bytes.h"

namespace host::audio {
namespace {

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Start of the PCM sub-format GUID (00000001-0000-0010-8000-00aa00389b71).
constexpr uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool read_fmt(const uint8_t* p, size_t n, WavInfo& info, std::string* error) {
    if (n < 16) return fail(error, "fmt chunk too short");
    uint16_t tag = le16(p);
    info.channels = le16(p + 2);
    uint32_t rate = le32(p + 4);
    info.bits = le16(p + 14);
    if (tag == kFormatExtensible) {
        if (n < 40) return fail(error, "extensible fmt chunk too short");
        if (le16(p + 24) != kFormatPcm || std::memcmp(p + 26, kPcmGuidTail, 14) != 0)
            return fail(error, "extensible sub-format is not PCM");
    } else if (tag != kFormatPcm) {
        return fail(error, "not PCM (compressed WAV formats are not supported)");
    }
    if (info.channels != 1 && info.channels != 2) return fail(error, "only mono or stereo");
    if (info.bits != 8 && info.bits != 16) return fail(error, "only 8- or 16-bit samples");
    if (rate < 1000 || rate > 384000) return fail(error, "sample rate out of range");
    info.rate = static_cast<int>(rate);
    return true;
}

}  // namespace

bool parse_wav(const uint8_t* data, size_t size, WavInfo& info, std::string* error) {
    info = WavInfo{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    // The RIFF size is not trusted (some writers leave trailing chunks out of it): the
    // chunks are walked up to the real end of the data.
    bool have_fmt = false, have_data = false;
    size_t data_bytes = 0;
    size_t pos = 12;
    while (size - pos >= 8) {
        const uint8_t* h = data + pos;
        size_t len = le32(h + 4);
        size_t body = pos + 8;
        bool fits = len <= size - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (!fits) return fail(error, "fmt chunk runs past the end");
            if (have_fmt) return fail(error, "two fmt chunks");
            if (!read_fmt(data + body, len, info, error)) return false;
            have_fmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (!fits) return fail(error, "data chunk truncated");
            if (have_data) return fail(error, "two data chunks");
            info.data_offset = body;
            data_bytes = len;
            have_data = true;
        } else if (!fits) {
            // An oversized chunk after everything needed is trailing junk; before, an error.
            if (have_fmt && have_data) break;
            return fail(error, "chunk runs past the end");
        }
        body += len;
        if (len & 1) ++body;  // chunks are padded to even size; the last pad may be missing
        if (body >= size) break;
        pos = body;
    }
    if (!have_fmt) return fail(error, "no fmt chunk");
    if (!have_data) return fail(error, "no data chunk");
    info.frames = data_bytes / info.frame_bytes();
    return true;
}

void convert_wav_frames(const WavInfo& info, const uint8_t* src, size_t frames, int16_t* out) {
    size_t n = frames * static_cast<size_t>(info.channels);
    if (info.bits == 8) {
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>((int(src[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(le16(src + 2 * i));
    }
}

namespace {

class WavStream final : public Stream {
  public:
    WavStream(std::vector<uint8_t> bytes, const WavInfo& info)
        : bytes_(std::move(bytes)), info_(info) {}
    int rate() const override { return info_.rate; }
    int channels() const override { return info_.channels; }
    uint64_t length_frames() const override { return info_.frames; }
    size_t read(int16_t* out, size_t frames) override {
        size_t n = std::min(frames, info_.frames - pos_);
        convert_wav_frames(info_, bytes_.data() + info_.data_offset + pos_ * info_.frame_bytes(), n,
                           out);
        pos_ += n;
        return n;
    }
    bool rewind() override {
        pos_ = 0;
        return true;
    }
    bool seek_frame(uint64_t frame) override {
        if (frame > info_.frames) return false;
        pos_ = static_cast<size_t>(frame);
        return true;
    }

  private:
    std::vector<uint8_t> bytes_;
    WavInfo info_;
    size_t pos_ = 0;
};

}  // namespace
}  // namespace host::audio

namespace host {

bool decode_wav(const uint8_t* data, size_t size, Pcm& out, std::string* error) {
    audio::WavInfo info;
    if (!audio::parse_wav(data, size, info, error)) return false;
    out.rate = info.rate;
    out.channels = info.channels;
    out.samples.resize(info.frames * info.channels);
    audio::convert_wav_frames(info, data + info.data_offset, info.frames, out.samples.data());
    return true;
}

std::unique_ptr<Stream> open_wav_stream(std::vector<uint8_t> bytes, std::string* error) {
    audio::WavInfo info;
    if (!audio::parse_wav(bytes.data(), bytes.size(), info, error)) return nullptr;
    return std::make_unique<audio::WavStream>(std::move(bytes), info);
}

}  // namespace host
