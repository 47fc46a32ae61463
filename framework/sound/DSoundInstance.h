// A sound instance over the mixer: one voice playing a loaded sound's shared samples.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/SoundInstance.h"

namespace host {
struct Pcm;
}

namespace Vexa {

class DSoundManager;

// Without a sound buffer (no sound device) the instance keeps its values and plays nothing.
class DSoundInstance : public SoundInstance {
  public:
    // buffer: the samples it plays (shared with every other instance of the sound), or none.
    DSoundInstance(DSoundManager* manager, std::shared_ptr<const host::Pcm> buffer);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void ShiftPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Re-applies the volume formula (the manager's master volume changed).
    void RehupVolume();
    bool GetAutoRelease() const { return autoRelease; }
    void SetAutoRelease(bool on) { autoRelease = on; }

    // What the buffer was last given, in the device's units (tests and developer tools).
    int BufferVolume() const { return bufferVolume; }
    int BufferPan() const { return bufferPan; }
    int BufferFrequency() const { return bufferFrequency; }
    int NaturalFrequency() const { return naturalFrequency; }
    uint32_t Voice() const { return voice; }

  private:
    void ApplyToVoice();

    DSoundManager* manager;
    std::shared_ptr<const host::Pcm> buffer;
    uint32_t voice = 0;  // the mixer voice while started, else 0
    double baseVolume = 1.0;
    double volume = 1.0;
    int basePan = 0;
    int pan = 0;
    int naturalFrequency = 44100;
    int bufferVolume = 0;
    int bufferPan = 0;
    int bufferFrequency = 44100;
    bool looping = false;
    bool autoRelease = false;
    bool hasPlayed = false;
    bool released = false;
};

// Hundredths of a decibel for the product master x volume x base volume: 0 at full volume,
// -10000 (silence) below -2000.
int EffectVolumeDb100(double product);

}  // namespace Vexa
