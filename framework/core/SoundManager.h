// The sound manager interface: effects by id 0...255, played through short-lived instances.
#pragma once

#include <string>

namespace host {
class Window;
}

namespace Vexa {

class SoundInstance;

// The framework core (the resource manager) uses LoadSound, SetBaseVolume and SetBasePan; the
// application uses the rest. The operations beyond the core's three act as a manager without
// a sound device would (nothing loaded, nothing played) unless an implementation replaces them;
// the real one is DSoundManager (sound/DSoundManager.h). Virtual operations in slot order.
class SoundManager {
  public:
    virtual ~SoundManager() = default;
    // True when a sound device is present.
    virtual bool Initialized() { return false; }
    // Loads the sound file (path without extension) under id; false when no reader accepts it.
    virtual bool LoadSound(int id, const std::string& path) = 0;
    virtual void UnloadSound(int id) { (void)id; }
    // Master effect volume 0...1, applied to every live instance.
    virtual void SetVolume(double volume) { (void)volume; }
    virtual bool SetBaseVolume(int id, double volume) = 0;
    virtual bool SetBasePan(int id, int pan) = 0;
    // A new instance of the sound (owned by the manager), or nullptr when none can be had.
    virtual SoundInstance* NewSoundInstance(int id) {
        (void)id;
        return nullptr;
    }
    virtual void UnloadAllSounds() {}
    virtual void ReleaseAllInstances() {}
    // The program's master output volume 0...1.
    virtual double GetMasterVolume() { return 1.0; }
    virtual void SetMasterVolume(double volume) { (void)volume; }
    virtual void Flush() {}
    // After a screen-mode switch: the new main window.
    virtual void SetOwnerWindow(host::Window* window, bool windowed) {
        (void)window;
        (void)windowed;
    }
    virtual void StopAllSounds() {}
};

}  // namespace Vexa
