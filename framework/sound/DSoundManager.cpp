// DSoundManager: sound slots and loading order, channels and their clean-up, volumes and pans.
#include "sound/DSoundManager.h"

#include <cstdlib>
#include <new>

#include "host/audio.h"
#include "host/clock.h"
#include "host/system.h"
#include "sound/AudioBinding.h"
#include "sound/DSoundInstance.h"
#include "sound/SoundReaders.h"

namespace Vexa {

DSoundManager::DSoundManager(host::Window* ownerWindow, bool fmodSwitch)
    : window(ownerWindow), useFMod(fmodSwitch) {
    baseVolumes.fill(1.0);
    basePans.fill(0);
    tickCount = [] { return static_cast<uint32_t>(host::steady_ms()); };
    showMessage = [](const std::string& caption, const std::string& text) {
        host::message_box(caption, text, host::MsgButtons::Ok, host::MsgIcon::None,
                          host::MsgResult::Ok);
    };
    exitProgram = [](int code) { std::exit(code); };
    // No window: sound is off, so no device is opened.
    if (window != nullptr) hasDevice = AudioBinding::Acquire();
}

DSoundManager::~DSoundManager() {
    ReleaseAllInstances();
    UnloadAllSounds();
    if (hasDevice) AudioBinding::Release();
}

bool DSoundManager::Initialized() {
    return hasDevice;
}

bool DSoundManager::LoadSound(int id, const std::string& path) {
    if (id < 0 || id >= kSoundSlots) return false;
    UnloadSound(id);
    if (!hasDevice) return true;
    return LoadFromFiles(id, path);
}

bool DSoundManager::LoadFromFiles(int id, const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    const std::string directory =
        cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::string cachePath = directory + "cached_" + name + ".wav";

    std::vector<uint8_t> bytes;
    const FileTimeLookup fileTime = FileTimeOf;
    for (const std::string& wav : {cachePath, path + ".wav"}) {
        if (ReadSoundFile(wav, bytes)) {
            sounds[id] = ReadWavSound(bytes.data(), bytes.size(), fileTime);
            if (sounds[id]) return true;
        }
    }
    std::string source = path + ".ogg";
    sounds[id] = ReadOggFile(source);
    if (!sounds[id]) {
        source = path + ".au";
        if (ReadSoundFile(source, bytes)) sounds[id] = ReadSunAudio(bytes.data(), bytes.size());
    }
    if (!sounds[id]) return false;
    // A cache that cannot be written (a read-only folder) only costs the decoding next time.
    WriteCacheFile(cachePath, BuildCacheFile(*sounds[id], source, FileTimeOf(source)));
    return true;
}

void DSoundManager::UnloadSound(int id) {
    if (id >= 0 && id < kSoundSlots) sounds[id].reset();
}

void DSoundManager::UnloadAllSounds() {
    for (auto& sound : sounds) sound.reset();
}

void DSoundManager::SetVolume(double volume) {
    masterVolume = volume;
    for (auto& instance : channels)
        if (instance) instance->RehupVolume();
}

bool DSoundManager::SetBaseVolume(int id, double volume) {
    if (id < 0 || id >= kSoundSlots) return false;
    baseVolumes[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(int id, int pan) {
    if (id < 0 || id >= kSoundSlots) return false;
    basePans[id] = pan;
    return true;
}

SoundBuffer* DSoundManager::GetSound(int id) const {
    return id >= 0 && id < kSoundSlots ? sounds[id].get() : nullptr;
}
double DSoundManager::GetBaseVolume(int id) const {
    return id >= 0 && id < kSoundSlots ? baseVolumes[id] : 1.0;
}
int DSoundManager::GetBasePan(int id) const {
    return id >= 0 && id < kSoundSlots ? basePans[id] : 0;
}
DSoundInstance* DSoundManager::GetChannel(int channel) const {
    return channel >= 0 && channel < kChannels ? channels[channel].get() : nullptr;
}

void DSoundManager::CleanUpReleased() {
    for (auto& instance : channels)
        if (instance && instance->IsReleased()) instance.reset();
}

int DSoundManager::FindChannel() {
    const uint32_t now = tickCount();
    if (now - lastCleanUp > kCleanUpPeriodMs) {
        CleanUpReleased();
        lastCleanUp = now;
    }
    for (int i = 0; i < kChannels; ++i) {
        if (!channels[i]) return i;
        if (channels[i]->IsReleased()) {
            channels[i].reset();
            return i;
        }
    }
    return -1;
}

SoundInstance* DSoundManager::NewSoundInstance(int id) {
    if (id < 0 || id >= kSoundSlots) return nullptr;
    const int channel = FindChannel();
    if (channel < 0) return nullptr;  // every channel busy: the effect is not played
    std::shared_ptr<const host::Pcm> samples;
    if (hasDevice) {
        if (!sounds[id]) return nullptr;
        const DuplicateError error = DuplicateBuffer(*sounds[id], samples);
        if (error != DuplicateError::None) {
            FailDuplicate(error);
            return nullptr;
        }
    }
    try {
        channels[channel] = std::make_unique<DSoundInstance>(this, std::move(samples));
    } catch (const std::bad_alloc&) {
        FailDuplicate(DuplicateError::OutOfMemory);
        return nullptr;
    }
    DSoundInstance* instance = channels[channel].get();
    instance->SetBasePan(basePans[id]);
    instance->SetBaseVolume(baseVolumes[id]);
    return instance;
}

DSoundManager::DuplicateError DSoundManager::DuplicateBuffer(
    SoundBuffer& sound, std::shared_ptr<const host::Pcm>& out) {
    try {
        out = sound.Pcm();
    } catch (const std::bad_alloc&) {
        return DuplicateError::OutOfMemory;
    }
    return out ? DuplicateError::None : DuplicateError::InvalidParam;
}

std::string DSoundManager::DuplicateErrorText(DuplicateError error) {
    switch (error) {
        case DuplicateError::OutOfMemory:
            return "DSERR_OUTOFMEMORY";
        case DuplicateError::InvalidParam:
            return "DSERR_INVALIDPARAM";
        case DuplicateError::Allocated:
            return "DSERR_ALLOCATED";
        case DuplicateError::InvalidCall:
            return "DSERR_INVALIDCALL";
        case DuplicateError::Uninitialized:
            return "DSERR_UNINITIALIZED";
        default:
            return "";
    }
}

void DSoundManager::FailDuplicate(DuplicateError error) {
    const std::string text = DuplicateErrorText(error);
    if (!text.empty() && showMessage) showMessage("Hey", text);
    if (exitProgram) exitProgram(0);
}

void DSoundManager::ReleaseAllInstances() {
    for (auto& instance : channels) instance.reset();
}

double DSoundManager::GetMasterVolume() {
    return AudioBinding::GetMasterVolume();
}

void DSoundManager::SetMasterVolume(double volume) {
    AudioBinding::SetMasterVolume(volume);
}

void DSoundManager::Flush() {}

void DSoundManager::SetOwnerWindow(host::Window* ownerWindow, bool windowed) {
    (void)windowed;
    // The mixer plays for the process, not for a window: only the owner is remembered.
    window = ownerWindow;
}

void DSoundManager::StopAllSounds() {
    for (auto& instance : channels) {
        if (!instance) continue;
        const bool autoRelease = instance->GetAutoRelease();
        instance->Stop();
        instance->SetAutoRelease(autoRelease);
    }
}

}  // namespace Vexa
