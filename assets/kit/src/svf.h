// State-variable filter (topology-preserving form): stable low/band/high-pass with sweeps.
#pragma once
#include <cmath>

namespace kit::detail {

struct Svf {
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 1.414f;
    void set(float cutoff, float rate, float q) {
        cutoff = std::fmin(std::fmax(cutoff, 10.0f), rate * 0.45f);
        const float g = std::tan(3.14159265f * cutoff / rate);
        k = 1.0f / std::fmax(q, 0.1f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns low; band and high through the out-parameters.
    float run(float v0, float& band, float& high) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        band = v1;
        high = v0 - k * v1 - v2;
        return v2;
    }
    float low(float v) {
        float b, h;
        return run(v, b, h);
    }
    float bandpass(float v) {
        float b, h;
        run(v, b, h);
        return b;
    }
};

}  // namespace kit::detail
