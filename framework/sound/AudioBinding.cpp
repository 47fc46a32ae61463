// Counted opening of host's mixer and the program's master output volume.
#include "sound/AudioBinding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "host/audio.h"

namespace Vexa::AudioBinding {

namespace {
std::mutex lock;
int users = 0;
bool manualClock = false;
uint32_t masterValue = 65535;
}  // namespace

bool Acquire() {
    std::lock_guard guard(lock);
    if (users++ == 0) {
        // With no sound card (or headless) the mixer runs a silent device: still a success.
        if (manualClock)
            host::Mixer::instance().open_manual();
        else
            host::Mixer::instance().open(true);
        host::Mixer::instance().set_master(static_cast<float>(masterValue / 65535.0));
    }
    return true;
}

void Release() {
    std::lock_guard guard(lock);
    if (users > 0 && --users == 0) host::Mixer::instance().close();
}

int Users() {
    std::lock_guard guard(lock);
    return users;
}

void UseManualClock(bool manual) {
    std::lock_guard guard(lock);
    manualClock = manual;
}

double GetMasterVolume() {
    std::lock_guard guard(lock);
    return masterValue / 65535.0;
}

void SetMasterVolume(double volume) {
    std::lock_guard guard(lock);
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    masterValue = static_cast<uint32_t>(v * 65535);
    host::Mixer::instance().set_master(static_cast<float>(masterValue / 65535.0));
}

}  // namespace Vexa::AudioBinding
