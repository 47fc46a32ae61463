// DSoundInstance: the volume formula, pan and pitch in device units, and play/stop/release.
#include "sound/DSoundInstance.h"

#include <algorithm>
#include <cmath>

#include "host/audio.h"
#include "sound/DSoundManager.h"

namespace Vexa {

namespace {
constexpr int kSilence = -10000;
constexpr double kSemitone = 1.0594630943592953;
}  // namespace

int EffectVolumeDb100(double product) {
    if (!(product >= 0.0)) product = 0.0;  // also NaN
    const double db = std::trunc((std::log10(9.0 * product + 1.0) - 1.0) * 2333.0);
    if (db < -2000.0) return kSilence;
    return static_cast<int>(std::min(db, 0.0));
}

DSoundInstance::DSoundInstance(DSoundManager* owner, std::shared_ptr<const host::Pcm> samples)
    : manager(owner), buffer(std::move(samples)) {
    if (buffer) {
        naturalFrequency = buffer->rate;
        bufferFrequency = naturalFrequency;
    }
    RehupVolume();
}

DSoundInstance::~DSoundInstance() {
    if (voice != 0) host::Mixer::instance().stop(voice);
}

void DSoundInstance::Release() {
    if (voice != 0) host::Mixer::instance().stop(voice);
    voice = 0;
    released = true;
}

void DSoundInstance::SetBaseVolume(double v) {
    baseVolume = v;
    RehupVolume();
}

void DSoundInstance::SetBasePan(int p) {
    basePan = p;
    SetPan(pan);
}

void DSoundInstance::SetVolume(double v) {
    volume = v;
    RehupVolume();
}

double DSoundInstance::GetVolume() {
    return volume;
}

void DSoundInstance::RehupVolume() {
    const double master = manager ? manager->EffectVolume() : 1.0;
    bufferVolume = EffectVolumeDb100(master * volume * baseVolume);
    ApplyToVoice();
}

void DSoundInstance::SetPan(int p) {
    pan = p;
    // The device refuses a pan outside its range and keeps the one it had.
    const long sum = long(pan) + long(basePan);
    if (sum < -10000 || sum > 10000) return;
    bufferPan = static_cast<int>(sum);
    ApplyToVoice();
}

void DSoundInstance::ShiftPitch(double steps) {
    double hz = naturalFrequency * std::pow(kSemitone, steps);
    if (!std::isfinite(hz)) hz = steps > 0 ? kMaxFrequency : kMinFrequency;
    bufferFrequency =
        static_cast<int>(std::clamp(hz, double(kMinFrequency), double(kMaxFrequency)));
    ApplyToVoice();
}

void DSoundInstance::ApplyToVoice() {
    if (voice == 0) return;
    host::Mixer& mixer = host::Mixer::instance();
    mixer.set_volume(voice, host::db100_to_gain(bufferVolume));
    float left = 1.0f, right = 1.0f;
    host::ds_pan_gains(bufferPan, left, right);
    mixer.set_side_gains(voice, left, right);
    mixer.set_pitch(voice, double(bufferFrequency) / naturalFrequency);
}

bool DSoundInstance::Play(bool loop, bool release) {
    Stop();
    hasPlayed = true;
    autoRelease = release;
    looping = loop;
    if (!buffer) return false;
    host::VoiceParams params;
    params.volume = host::db100_to_gain(bufferVolume);
    host::ds_pan_gains(bufferPan, params.left, params.right);
    params.pitch = double(bufferFrequency) / naturalFrequency;
    params.loop = looping;
    voice = host::Mixer::instance().play(buffer, params);
    return voice != 0;
}

void DSoundInstance::Stop() {
    if (voice != 0) host::Mixer::instance().stop(voice);
    voice = 0;
    autoRelease = false;
}

bool DSoundInstance::IsPlaying() {
    return hasPlayed && voice != 0 && host::Mixer::instance().playing(voice);
}

bool DSoundInstance::IsReleased() {
    if (!released && autoRelease && hasPlayed && !IsPlaying()) Release();
    return released;
}

}  // namespace Vexa
