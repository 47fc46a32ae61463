// One playback of a loaded sound effect: volume, pan, pitch and its own play position.
#pragma once

namespace Vexa {

// Virtual operations in slot order. Instances belong to the sound manager that made them; a
// caller plays one and forgets it (auto-release), and the manager deletes it once finished.
class SoundInstance {
  public:
    virtual ~SoundInstance() = default;
    // Stops the instance for good; the manager deletes it at its next clean-up.
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Semitones up (positive) or down from the sound's own rate.
    virtual void ShiftPitch(double steps) = 0;
    virtual void SetVolume(double volume) = 0;
    // DirectSound pan units, -10000 (left) ... 10000 (right), added to the base pan.
    virtual void SetPan(int pan) = 0;
    // Starts from the beginning; autoRelease lets the manager reclaim it once it has ended.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

}  // namespace Vexa
