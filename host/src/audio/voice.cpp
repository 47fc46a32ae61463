// One mixer voice: reads PCM or a stream, resamples by linear interpolation, applies gains.
#include "audio/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::audio {
namespace {

// Streams are always read in chunks of this many frames: a tracker module renders the same
// samples only when read in the same sizes.
constexpr size_t kStreamChunk = 1024;
// Decoded ahead in one go: a decoder woken for several chunks at once runs warm and wakes a
// quarter as often, which halves what a playing song costs.
constexpr size_t kReadAhead = 8 * kStreamChunk;
constexpr size_t kRampFrames = 64;     // gain changes glide over this many frames
constexpr double kOne = 4294967296.0;  // 1.0 in 32.32 fixed point
constexpr float kFrac = 1.0f / 4294967296.0f;

float clean_gain(float g) {
    return std::isfinite(g) && g > 0.0f ? g : 0.0f;
}

}  // namespace

Gains voice_gains(const VoiceParams& p) {
    float v = clean_gain(p.volume);
    float pan = std::isfinite(p.pan) ? std::clamp(p.pan, -1.0f, 1.0f) : 0.0f;
    Gains g{pan > 0 ? 1.0f - pan : 1.0f, pan < 0 ? 1.0f + pan : 1.0f};
    if (p.left >= 0) g.left = clean_gain(p.left);
    if (p.right >= 0) g.right = clean_gain(p.right);
    return {g.left * v, g.right * v};
}

Voice::Voice(std::shared_ptr<const Pcm> pcm, const VoiceParams& p)
    : params(p),
      pcm_(std::move(pcm)),
      pcm_data_(pcm_->samples.data()),
      pcm_frames_(pcm_->frames()),
      channels_(pcm_->channels),
      rate_(pcm_->rate) {}

Voice::Voice(std::unique_ptr<Stream> stream, const VoiceParams& p)
    : params(p),
      stream_(std::move(stream)),
      channels_(stream_->channels()),
      rate_(stream_->rate()) {
    buf_.resize((kReadAhead + kStreamChunk + 2) * channels_);
}

uint64_t Voice::step() const {
    double pitch = snap.pitch;
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1.0;
    pitch = std::clamp(pitch, 1.0 / 256, 256.0);
    return static_cast<uint64_t>(std::llround(pitch * rate_ / kOutputRate * kOne));
}

inline bool Voice::pcm_frame(float& l, float& r) {
    const size_t n = pcm_frames_;
    size_t i = static_cast<size_t>(pos_ >> 32);
    if (i >= n) {
        if (!snap.loop) return false;
        pos_ %= static_cast<uint64_t>(n) << 32;
        i = static_cast<size_t>(pos_ >> 32);
    }
    size_t j = i + 1 < n ? i + 1 : (snap.loop ? 0 : i);
    float f = static_cast<float>(pos_ & 0xFFFFFFFFu) * kFrac;
    const int16_t* s = pcm_data_;
    float a = s[i * channels_], b = s[j * channels_];
    l = a + (b - a) * f;
    if (channels_ == 2) {
        a = s[i * 2 + 1];
        b = s[j * 2 + 1];
        r = a + (b - a) * f;
    } else {
        r = l;
    }
    return true;
}

void Voice::refill() {
    // Frames before the current one are no longer needed.
    size_t drop = std::min(static_cast<size_t>(pos_ >> 32), buf_frames_);
    if (drop) {
        std::memmove(buf_.data(), buf_.data() + drop * channels_,
                     (buf_frames_ - drop) * channels_ * sizeof(int16_t));
        buf_frames_ -= drop;
        pos_ -= static_cast<uint64_t>(drop) << 32;
    }
    const size_t need = static_cast<size_t>(pos_ >> 32) + 2;
    while (!eof_ && (buf_frames_ < need || buf_frames_ < kReadAhead)) {
        const bool needed = buf_frames_ < need;
        size_t want = std::max(kStreamChunk, need > buf_frames_ ? need - buf_frames_ : 0);
        if (buf_.size() < (buf_frames_ + want) * channels_)
            buf_.resize((buf_frames_ + want) * channels_);
        size_t got = stream_->read(buf_.data() + buf_frames_ * channels_, want);
        if (got == 0) {
            // The end is acted on (looped or ended) when its frames are due, not while reading
            // ahead: the loop flag may change until then.
            if (!needed) break;
            if (snap.loop && !just_rewound_ && stream_->rewind()) {
                just_rewound_ = true;  // an empty stream must not loop forever
                continue;
            }
            eof_ = true;
            break;
        }
        just_rewound_ = false;
        buf_frames_ += std::min(got, want);
    }
}

inline bool Voice::stream_frame(float& l, float& r) {
    size_t i = static_cast<size_t>(pos_ >> 32);
    if (i + 1 >= buf_frames_ && !eof_) {
        refill();
        i = static_cast<size_t>(pos_ >> 32);
    }
    if (i >= buf_frames_) return false;
    size_t j = i + 1 < buf_frames_ ? i + 1 : i;
    float f = static_cast<float>(pos_ & 0xFFFFFFFFu) * kFrac;
    const int16_t* s = buf_.data();
    float a = s[i * channels_], b = s[j * channels_];
    l = a + (b - a) * f;
    if (channels_ == 2) {
        a = s[i * 2 + 1];
        b = s[j * 2 + 1];
        r = a + (b - a) * f;
    } else {
        r = l;
    }
    return true;
}

bool Voice::mix_into(float* acc, size_t frames) {
    if (ended_) return false;
    if (snap.paused) return true;
    Gains target = voice_gains(snap);
    if (!started_) {
        cur_ = target;
        started_ = true;
    }
    const Gains from = cur_;
    const size_t ramp = from == target ? 0 : std::min(frames, kRampFrames);
    const uint64_t inc = step();
    // A looping PCM voice keeps its position inside the sound, so turning the loop off ends
    // the pass under way.
    const uint64_t wrap = pcm_ && snap.loop ? static_cast<uint64_t>(pcm_frames_) << 32 : 0;
    auto run = [&](auto next_frame) {
        for (size_t k = 0; k < frames; ++k) {
            float l, r;
            if (!next_frame(l, r)) {
                ended_ = true;
                break;
            }
            Gains g = target;
            if (k < ramp) {
                float t = static_cast<float>(k + 1) / static_cast<float>(ramp);
                g = {from.left + (target.left - from.left) * t,
                     from.right + (target.right - from.right) * t};
            }
            acc[2 * k] += l * g.left;
            acc[2 * k + 1] += r * g.right;
            pos_ += inc;
            if (wrap && pos_ >= wrap) pos_ %= wrap;
        }
    };
    if (pcm_)
        run([this](float& l, float& r) { return pcm_frame(l, r); });
    else
        run([this](float& l, float& r) { return stream_frame(l, r); });
    cur_ = target;
    return !ended_;
}

}  // namespace host::audio
