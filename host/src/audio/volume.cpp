// Volume and pan in the DirectSound units the originals used (hundredths of a decibel).
#include <algorithm>
#include <cmath>

#include "host/audio.h"

namespace host {

namespace {
constexpr int kSilence = -10000;  // DirectSound's minimum volume, taken as silence
}

float db100_to_gain(int hundredths_db) {
    if (hundredths_db <= kSilence) return 0.0f;
    if (hundredths_db >= 0) return 1.0f;  // DirectSound cannot amplify
    return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

int gain_to_db100(float gain) {
    if (!(gain > 0.0f)) return kSilence;  // also NaN
    double db = std::round(2000.0 * std::log10(static_cast<double>(gain)));
    return static_cast<int>(std::clamp(db, double(kSilence), 0.0));
}

void ds_pan_gains(int pan, float& left, float& right) {
    pan = std::clamp(pan, -10000, 10000);
    left = pan > 0 ? db100_to_gain(-pan) : 1.0f;
    right = pan < 0 ? db100_to_gain(pan) : 1.0f;
}

}  // namespace host
