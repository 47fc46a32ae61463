// The sound manager over host's mixer: 256 sound slots, 32 channels, volumes, pans, loaders.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/SoundManager.h"
#include "sound/SoundBuffer.h"

namespace Vexa {

class DSoundInstance;

// Created with the main window, or none when sound is off: then every load reports success,
// loads nothing, and instances play nothing.
class DSoundManager : public SoundManager {
  public:
    static constexpr int kSoundSlots = 256;
    static constexpr int kChannels = 32;
    static constexpr uint32_t kCleanUpPeriodMs = 1000;

    // useFMod selects the FMOD decoders, which are not provided: the manager is the same.
    DSoundManager(host::Window* window, bool useFMod);
    ~DSoundManager() override;

    bool Initialized() override;
    bool LoadSound(int id, const std::string& path) override;
    void UnloadSound(int id) override;
    void SetVolume(double volume) override;
    bool SetBaseVolume(int id, double volume) override;
    bool SetBasePan(int id, int pan) override;
    SoundInstance* NewSoundInstance(int id) override;
    void UnloadAllSounds() override;
    void ReleaseAllInstances() override;
    double GetMasterVolume() override;
    void SetMasterVolume(double volume) override;
    void Flush() override;
    void SetOwnerWindow(host::Window* window, bool windowed) override;
    void StopAllSounds() override;

    host::Window* OwnerWindow() const { return window; }
    bool UsesFMod() const { return useFMod; }
    // The master effect volume SetVolume stored (instances read it).
    double EffectVolume() const { return masterVolume; }
    // The loaded sound under id, or nullptr.
    SoundBuffer* GetSound(int id) const;
    double GetBaseVolume(int id) const;
    int GetBasePan(int id) const;
    // The instance in channel 0...31, or nullptr.
    DSoundInstance* GetChannel(int channel) const;

    // The millisecond clock of the channel clean-up (the system tick count). The application
    // hands in its own tick clock so that automated runs follow virtual time.
    std::function<uint32_t()> tickCount;
    // Shows a message box; then ends the process with the code (a fatal sound-device error).
    std::function<void(const std::string& caption, const std::string& text)> showMessage;
    std::function<void(int code)> exitProgram;

    // Device errors of duplicating a sound buffer for a new instance.
    enum class DuplicateError {
        None,
        OutOfMemory,
        InvalidParam,
        Allocated,
        InvalidCall,
        Uninitialized,
        Other
    };
    // The message box text for an error ("" for one that ends the program silently).
    static std::string DuplicateErrorText(DuplicateError error);

  protected:
    // Duplicates the sound's buffer for a new instance (a seam: tests make it fail).
    virtual DuplicateError DuplicateBuffer(SoundBuffer& sound,
                                           std::shared_ptr<const host::Pcm>& out);

  private:
    bool LoadFromFiles(int id, const std::string& path);
    int FindChannel();
    void CleanUpReleased();
    void FailDuplicate(DuplicateError error);

    host::Window* window;
    bool useFMod;
    bool hasDevice = false;
    std::array<std::unique_ptr<SoundBuffer>, kSoundSlots> sounds;
    std::array<double, kSoundSlots> baseVolumes;
    std::array<int, kSoundSlots> basePans;
    std::array<std::unique_ptr<DSoundInstance>, kChannels> channels;
    double masterVolume = 1.0;
    uint32_t lastCleanUp = 0;
};

}  // namespace Vexa
