// Internal: one playing sound of the mixer — its source, resampling position and gains.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio.h"

namespace host::audio {

constexpr int kOutputRate = 44100;

struct Gains {
    float left = 1.0f, right = 1.0f;
    bool operator==(const Gains&) const = default;
};

// Left/right gains of a voice from its volume, balance and optional per-side gains.
Gains voice_gains(const VoiceParams& p);

class Voice {
  public:
    Voice(std::shared_ptr<const Pcm> pcm, const VoiceParams& p);
    Voice(std::unique_ptr<Stream> stream, const VoiceParams& p);

    VoiceId id = 0;
    VoiceParams params;  // written by the game thread under the mixer's control lock
    VoiceParams snap;    // the copy one mixing block works from

    // Adds up to frames stereo frames into acc (float, interleaved); false once it ended.
    bool mix_into(float* acc, size_t frames);
    bool ended() const { return ended_; }

  private:
    bool pcm_frame(float& l, float& r);
    bool stream_frame(float& l, float& r);
    void refill();
    uint64_t step() const;

    std::shared_ptr<const Pcm> pcm_;
    const int16_t* pcm_data_ = nullptr;
    size_t pcm_frames_ = 0;
    std::unique_ptr<Stream> stream_;
    int channels_ = 1;
    int rate_ = kOutputRate;
    uint64_t pos_ = 0;  // 32.32 fixed-point frame position (in buf_ for streams)
    std::vector<int16_t> buf_;
    size_t buf_frames_ = 0;
    bool eof_ = false;
    bool just_rewound_ = false;
    bool started_ = false;
    bool ended_ = false;
    Gains cur_;
};

}  // namespace host::audio
