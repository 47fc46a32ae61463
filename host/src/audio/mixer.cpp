// The process's software mixer: a table of voices shared with the output callback.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "audio/output_device.h"
#include "audio/voice.h"
#include "host/audio.h"
#include "host/env.h"

namespace host {

// Lock discipline: `control` guards the voice table and every VoiceParams; it is held only
// for table look-ups and copies, never while decoding or mixing. `mixing` serialises mix()
// calls and guards the voices' playback state.
struct Mixer::Impl {
    mutable std::mutex control;
    std::unordered_map<VoiceId, std::shared_ptr<audio::Voice>> voices;
    VoiceId next_id = 1;
    float master = 1.0f;

    std::mutex mixing;
    std::vector<std::shared_ptr<audio::Voice>> active;
    std::vector<float> acc;

    audio::OutputDevice device;

    VoiceId add(std::shared_ptr<audio::Voice> v) {
        std::lock_guard lock(control);
        while (next_id == 0 || voices.count(next_id)) ++next_id;
        v->id = next_id++;
        voices.emplace(v->id, v);
        return v->id;
    }

    template <class F>
    void with_voice(VoiceId id, F&& f) {
        std::lock_guard lock(control);
        auto it = voices.find(id);
        if (it != voices.end()) f(it->second->params);
    }
};

namespace {
void device_mix(void* mixer, int16_t* out, size_t frames) {
    static_cast<Mixer*>(mixer)->mix(out, frames);
}
}  // namespace

Mixer& Mixer::instance() {
    static Mixer m;
    return m;
}

Mixer::Mixer() : impl_(std::make_unique<Impl>()) {
    impl_->active.reserve(256);
    impl_->acc.reserve(8192);
}

Mixer::~Mixer() {
    close();
}

// Opening swaps the output only; playing voices carry on.
bool Mixer::open(bool want_device) {
    impl_->device.close();
    if (want_device && !headless_env() && impl_->device.open_sdl(&device_mix, this)) return true;
    impl_->device.open_silent_clock(&device_mix, this);
    return false;
}

void Mixer::open_manual() {
    impl_->device.close();
}

void Mixer::close() {
    impl_->device.close();
    stop_all();
}

bool Mixer::has_device() const {
    return impl_->device.kind() == audio::OutputDevice::Kind::Sdl;
}

VoiceId Mixer::play(std::shared_ptr<const Pcm> pcm, const VoiceParams& p) {
    if (!pcm || pcm->channels < 1 || pcm->channels > 2 || pcm->rate <= 0 || pcm->frames() == 0)
        return 0;
    return impl_->add(std::make_shared<audio::Voice>(std::move(pcm), p));
}

VoiceId Mixer::play_stream(std::unique_ptr<Stream> s, const VoiceParams& p) {
    if (!s || s->channels() < 1 || s->channels() > 2 || s->rate() <= 0) return 0;
    return impl_->add(std::make_shared<audio::Voice>(std::move(s), p));
}

void Mixer::stop(VoiceId v) {
    std::shared_ptr<audio::Voice> gone;  // freed after the lock is released
    std::lock_guard lock(impl_->control);
    auto it = impl_->voices.find(v);
    if (it == impl_->voices.end()) return;
    gone = std::move(it->second);
    impl_->voices.erase(it);
}

void Mixer::stop_all() {
    std::unordered_map<VoiceId, std::shared_ptr<audio::Voice>> gone;
    std::lock_guard lock(impl_->control);
    gone.swap(impl_->voices);
}

bool Mixer::playing(VoiceId v) const {
    std::lock_guard lock(impl_->control);
    return impl_->voices.count(v) != 0;
}

void Mixer::set_volume(VoiceId v, float gain) {
    impl_->with_voice(v, [&](VoiceParams& p) { p.volume = gain; });
}
void Mixer::set_pan(VoiceId v, float pan) {
    impl_->with_voice(v, [&](VoiceParams& p) {
        p.pan = pan;
        p.left = p.right = -1;
    });
}
void Mixer::set_side_gains(VoiceId v, float left, float right) {
    impl_->with_voice(v, [&](VoiceParams& p) {
        p.left = left;
        p.right = right;
    });
}
void Mixer::set_pitch(VoiceId v, double factor) {
    impl_->with_voice(v, [&](VoiceParams& p) { p.pitch = factor; });
}
void Mixer::set_loop(VoiceId v, bool loop) {
    impl_->with_voice(v, [&](VoiceParams& p) { p.loop = loop; });
}
void Mixer::set_paused(VoiceId v, bool paused) {
    impl_->with_voice(v, [&](VoiceParams& p) { p.paused = paused; });
}

void Mixer::set_master(float gain) {
    std::lock_guard lock(impl_->control);
    impl_->master = std::isfinite(gain) && gain > 0 ? gain : 0.0f;
}

size_t Mixer::voice_count() const {
    std::lock_guard lock(impl_->control);
    return impl_->voices.size();
}

void Mixer::mix(int16_t* out, size_t frames) {
    if (frames == 0) return;
    Impl& m = *impl_;
    std::lock_guard mixing(m.mixing);
    float master;
    {
        std::lock_guard lock(m.control);
        for (auto& [id, v] : m.voices) {
            v->snap = v->params;
            m.active.push_back(v);
        }
        master = m.master;
    }
    m.acc.assign(frames * 2, 0.0f);
    bool any_ended = false;
    for (auto& v : m.active) {
        if (!v->mix_into(m.acc.data(), frames)) any_ended = true;
    }
    if (any_ended) {
        std::lock_guard lock(m.control);
        for (auto& v : m.active) {
            auto it = m.voices.find(v->id);
            if (v->ended() && it != m.voices.end() && it->second == v) m.voices.erase(it);
        }
    }
    m.active.clear();  // a voice stopped meanwhile is freed here
    for (size_t i = 0; i < frames * 2; ++i) {
        float s = std::nearbyint(m.acc[i] * master);
        out[i] = static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
    }
}

void Mixer::advance(size_t frames) {
    std::vector<int16_t> buf(std::min<size_t>(frames, 4096) * 2);
    while (frames) {
        size_t n = std::min<size_t>(frames, 4096);
        mix(buf.data(), n);
        frames -= n;
    }
}

}  // namespace host
